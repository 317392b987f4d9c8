// The defaults file: any bytes (XML or binary property list, or neither) as the preferences
// file of a domain, read through the simulated NSUserDefaults with every typed read, then
// written once. What must hold besides not crashing:
// - a document that was read writes bytes that read back to the same values;
// - an unreadable file is set aside with its bytes intact, never lost;
// - a write keeps every other value of the file.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_support.h"
#include "sim/defaults/defaults_domain.h"
#include "sim/defaults/plist_codec.h"
#include "sim/defaults/sim_user_defaults.h"

namespace {

using tuckly::PropertyValue;
using tuckly::sim::DefaultsDomain;
using tuckly::sim::PropertyListDocument;
using tuckly::sim::SimUserDefaults;

void check(bool holds) {
    if (!holds)
        __builtin_trap();
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void roundTrip(std::string_view bytes) {
    auto read = PropertyListDocument::read(bytes);
    const auto* document = std::get_if<PropertyListDocument>(&read);
    if (!document)
        return;
    const std::string written = document->bytes();
    auto again = PropertyListDocument::read(written);
    const auto* reread = std::get_if<PropertyListDocument>(&again);
    check(reread != nullptr);
    // The values, not the bytes: libplist may lay out the objects of a binary file in another
    // order on each write.
    check(tuckly::sim::toXmlPropertyList(reread->dictionary()) ==
          tuckly::sim::toXmlPropertyList(document->dictionary()));
}

void throughDomain(const std::filesystem::path& folder, std::string_view bytes) {
    const std::filesystem::path file = folder / "com.quillmoor.tuckly.plist";
    {
        std::ofstream stream(file, std::ios::binary);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    DefaultsDomain domain(file, "~/Library/Preferences/com.quillmoor.tuckly.plist",
                          [](const std::string&) {});
    SimUserDefaults defaults(domain);

    const tuckly::PropertyDictionary stored = domain.read();
    if (stored.empty() && !std::filesystem::exists(file)) {
        // Set aside as corrupt: the bytes are all still there.
        check(contents(folder / "com.quillmoor.tuckly.plist.corrupt-1") == bytes);
    }
    std::size_t reads = 0;
    for (const auto& [key, value] : stored) {
        if (++reads > 64)
            break;
        (void)defaults.objectForKey(key);
        (void)defaults.integerForKey(key);
        (void)defaults.boolForKey(key);
        (void)defaults.dictionaryForKey(key);
        (void)defaults.stringArrayForKey(key);
    }

    // One write: every other key keeps its value as it read before.
    const std::string written = "autoHideSeconds";
    defaults.setInteger(15, written);
    tuckly::PropertyDictionary expected = stored;
    expected.erase(written);
    tuckly::PropertyDictionary after = domain.read();
    check(after.erase(written) == 1);
    check(tuckly::sim::toXmlPropertyList(after) == tuckly::sim::toXmlPropertyList(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    roundTrip(bytes);
    throughDomain(tuckly::fuzz::emptyScratchFolder(), bytes);
    return 0;
}
