#pragma once

// Property-list files built byte by byte, for what no writer of them would produce: nesting
// far too deep, shared references that multiply, a container that holds itself.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tuckly::sim::testing {

// An XML property list {"a": [[[...]]]} with `arrays` arrays nested inside each other.
inline std::string nestedXmlPlist(std::size_t arrays) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict><key>a</key>";
    for (std::size_t i = 0; i < arrays; ++i)
        text += "<array>";
    for (std::size_t i = 0; i < arrays; ++i)
        text += "</array>";
    return text + "</dict>\n</plist>\n";
}

// A binary property list {"a": chain}: the chain is `arrays` arrays, each holding `width`
// references to the next one (width 2 doubles the values at every level when each reference
// is read as a copy); the last one is empty, or with `loop` refers back to the first.
inline std::string nestedBinaryPlist(std::size_t arrays, std::size_t width = 1, bool loop = false) {
    std::string bytes = "bplist00";
    std::vector<std::uint32_t> offsets;
    const auto put = [&bytes](std::uint64_t value, std::size_t size) {
        for (std::size_t i = size; i-- > 0;)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    bytes += static_cast<char>(0xD1);  // the root: a dictionary of one entry
    put(1, 4);
    put(2, 4);
    offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    bytes +=
        "\x51"
        "a";  // its key
    for (std::size_t i = 0; i < arrays; ++i) {
        offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
        const bool last = i + 1 == arrays;
        const std::size_t refs = last && !loop ? 0 : width;
        bytes += static_cast<char>(0xA0 | refs);
        for (std::size_t r = 0; r < refs; ++r)
            put(last ? 2 : 3 + i, 4);
    }
    const std::size_t table = bytes.size();
    for (std::uint32_t offset : offsets)
        put(offset, 4);
    bytes += std::string(6, '\0');
    bytes += static_cast<char>(4);  // offset size
    bytes += static_cast<char>(4);  // reference size
    put(offsets.size(), 8);
    put(0, 8);  // the top object
    put(table, 8);
    return bytes;
}

// An XML preferences file with values the app never sets: dates after 2069 and before 1932,
// integers at and above 2^63, a real that needs all its digits.
inline constexpr const char* kFarValuesXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>future</key>
	<date>2100-01-01T00:00:00Z</date>
	<key>past</key>
	<date>1900-01-01T00:00:00Z</date>
	<key>huge</key>
	<integer>9223372036854775808</integer>
	<key>largest</key>
	<integer>18446744073709551615</integer>
	<key>tenth</key>
	<real>0.10000000000000001</real>
</dict>
</plist>
)";
// Seconds from 2001-01-01 to 2100-01-01 and to 1900-01-01.
inline constexpr double kYear2100 = 3124137600.0;
inline constexpr double kYear1900 = -3187296000.0;

// A binary property list of these objects, each given by its own bytes (marker and contents),
// the first the root; for what no writer would produce: an "ASCII" string with other bytes, a
// NUL character, a dictionary holding a key twice.
inline std::string binaryPlistOfObjects(const std::vector<std::string>& objects) {
    std::string bytes = "bplist00";
    const auto put = [&bytes](std::uint64_t value, std::size_t size) {
        for (std::size_t i = size; i-- > 0;)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    std::vector<std::size_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const std::size_t table = bytes.size();
    for (std::size_t offset : offsets)
        put(offset, 1);
    bytes += std::string(6, '\0');
    put(1, 1);  // offset size
    put(1, 1);  // reference size
    put(offsets.size(), 8);
    put(0, 8);
    put(table, 8);
    return bytes;
}

// A binary property list {key: value} from the two objects' own bytes.
inline std::string binaryPlistOfOneEntry(const std::string& keyObject,
                                         const std::string& valueObject) {
    return binaryPlistOfObjects({"\xD1\x01\x02", keyObject, valueObject});
}

// A binary preferences file {"future": a date in 2100 with a quarter second}.
inline std::string binaryPlistWithAFarDate() {
    std::string date = "\x33";
    const auto bits = std::bit_cast<std::uint64_t>(kYear2100 + 0.25);
    for (std::size_t i = 8; i-- > 0;)
        date += static_cast<char>((bits >> (8 * i)) & 0xff);
    return binaryPlistOfOneEntry(std::string("\x56") + "future", date);
}

}  // namespace tuckly::sim::testing
