#pragma once

// What the fuzz targets share: a scratch folder that stands for the simulated Mac's disk, and
// property values built from the fuzzer's bytes.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/property_value.h"
#include "sim/process/scratch_folder.h"

namespace tuckly::fuzz {

// A folder of this process under the temporary folder, emptied for each input so that no
// input sees what an earlier one left. scripts/fuzz.sh points TMPDIR at a folder in memory
// (the simulated disk syncs every file it writes) and removes it at the end, as a target that
// stops on a finding or at its time limit leaves this folder behind.
inline const std::filesystem::path& emptyScratchFolder() {
    static sim::ScratchFolder folder("tuckly-fuzz");
    if (folder.path().empty())
        std::abort();
    return folder.emptied();
}

// A double that is often one a hostile source would send: NaN, the infinities, the extremes.
inline double awkwardDouble(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return std::numeric_limits<double>::infinity();
        case 2:
            return -std::numeric_limits<double>::infinity();
        case 3:
            return std::numeric_limits<double>::max();
        case 4:
            return -std::numeric_limits<double>::denorm_min();
        case 5:
            return data.ConsumeIntegralInRange(-64, 64) / 2.0;
        default:
            return data.ConsumeFloatingPoint<double>();
    }
}

// A value of any type the defaults system stores, containers nested at most `depth` deep.
inline PropertyValue propertyValue(FuzzedDataProvider& data, int depth) {
    const int last = depth > 0 ? 8 : 6;
    switch (data.ConsumeIntegralInRange(0, last)) {
        case 0:
            return PropertyValue(data.ConsumeBool());
        case 1:
            return PropertyValue(data.ConsumeIntegral<std::int64_t>());
        case 2:
            return PropertyValue(awkwardDouble(data));
        case 3:
        case 4:
            return PropertyValue(data.ConsumeRandomLengthString(64));
        case 5: {
            PropertyData bytes;
            const std::string raw = data.ConsumeRandomLengthString(32);
            bytes.bytes.assign(raw.begin(), raw.end());
            return PropertyValue(std::move(bytes));
        }
        case 6:
            return PropertyValue(PropertyDate{awkwardDouble(data)});
        case 7: {
            PropertyArray array(data.ConsumeIntegralInRange(0, 4));
            for (auto& element : array)
                element = propertyValue(data, depth - 1);
            return PropertyValue(std::move(array));
        }
        default: {
            PropertyDictionary dictionary;
            for (int n = data.ConsumeIntegralInRange(0, 4); n > 0; --n)
                dictionary.insert_or_assign(data.ConsumeRandomLengthString(24),
                                            propertyValue(data, depth - 1));
            return PropertyValue(std::move(dictionary));
        }
    }
}

}  // namespace tuckly::fuzz
