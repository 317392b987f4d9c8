#include "sim/defaults/plist_shape.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tuckly::sim {

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;

std::string tooDeep() {
    return "nested deeper than " + std::to_string(kDeepestPropertyNesting) + " levels";
}

// XML: counts the open <array> and <dict> elements, stepping over comments, CDATA sections,
// processing instructions and the document type, where a "<dict>" is only text.
std::optional<std::string> xmlProblem(std::string_view bytes) {
    constexpr auto npos = std::string_view::npos;
    std::size_t depth = 0;
    std::size_t at = 0;
    const auto skipPast = [&](std::string_view end) {
        const std::size_t found = bytes.find(end, at);
        at = found == npos ? bytes.size() : found + end.size();
    };
    while ((at = bytes.find('<', at)) != npos) {
        const std::string_view rest = bytes.substr(at);
        if (rest.starts_with("<!--")) {
            skipPast("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            skipPast("]]>");
        } else if (rest.starts_with("<?")) {
            skipPast("?>");
        } else if (rest.starts_with("<!")) {
            skipPast(">");
        } else {
            const std::size_t close = bytes.find('>', at);
            if (close == npos)
                return std::nullopt;  // unfinished: the parser refuses it
            std::string_view tag = bytes.substr(at + 1, close - at - 1);
            at = close + 1;
            const bool closing = tag.starts_with('/');
            if (closing)
                tag.remove_prefix(1);
            const bool empty = tag.ends_with('/');
            const std::string_view name = tag.substr(0, tag.find_first_of(" \t\r\n/"));
            if (name != "array" && name != "dict")
                continue;
            if (closing) {
                depth -= depth > 0 ? 1 : 0;
            } else if (!empty && ++depth > kDeepestPropertyNesting) {
                return tooDeep();
            }
        }
    }
    return std::nullopt;
}

std::uint64_t bigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The count of a container's entries or a string's characters whose marker is at `at`, and
// where they start; none when the count runs past `end`.
std::optional<std::pair<std::uint64_t, std::size_t>> countAt(std::string_view bytes, std::size_t at,
                                                             std::size_t end) {
    std::uint64_t count = static_cast<unsigned char>(bytes[at]) & 0xF;
    ++at;
    if (count == 0xF) {  // the count follows as an integer object
        if (at >= end)
            return std::nullopt;
        const unsigned countMarker = static_cast<unsigned char>(bytes[at]);
        const std::size_t size = std::size_t{1} << (countMarker & 0xF);
        if ((countMarker >> 4) != 0x1 || size > 8 || at + 1 + size > end)
            return std::nullopt;
        count = bigEndian(bytes, at + 1, size);
        at += 1 + size;
    }
    return std::pair{count, at};
}

// Whether any object the offset table lists is a string (ASCII or UTF-16, a value or a key)
// holding a NUL character, which libplist's readers take for its end or abort the process on.
// Every entry is looked at, sound or not, as libplist follows an offset anywhere in the file.
// Objects of a sound file do not overlap, so reading more than twice the file's bytes means
// entries made to send a reader over the same bytes again and again.
std::optional<std::string> binaryTextProblem(std::string_view bytes) {
    if (bytes.size() < kBinaryMagic.size() + kTrailerSize)
        return std::nullopt;
    const std::size_t trailer = bytes.size() - kTrailerSize;
    const unsigned offsetSize = static_cast<unsigned char>(bytes[trailer + 6]);
    const std::uint64_t count = bigEndian(bytes, trailer + 8, 8);
    const std::uint64_t table = bigEndian(bytes, trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || table > trailer)
        return std::nullopt;
    const std::uint64_t listed = std::min<std::uint64_t>(count, (trailer - table) / offsetSize);
    std::uint64_t read = 0;
    for (std::uint64_t i = 0; i < listed; ++i) {
        const std::uint64_t at =
            bigEndian(bytes, static_cast<std::size_t>(table + i * offsetSize), offsetSize);
        if (at >= bytes.size())
            continue;
        const unsigned type = static_cast<unsigned char>(bytes[at]) >> 4;
        if (type != 0x5 && type != 0x6)
            continue;
        const auto counted = countAt(bytes, static_cast<std::size_t>(at), bytes.size());
        const std::size_t unit = type == 0x6 ? 2 : 1;
        if (!counted || counted->first > (bytes.size() - counted->second) / unit)
            continue;
        read += counted->first * unit;
        if (read > 2 * std::uint64_t{bytes.size()})
            return "objects that overlap";
        for (std::size_t k = 0; k < counted->first; ++k) {
            if (bigEndian(bytes, counted->second + k * unit, unit) == 0)
                return "a string with a NUL character";
        }
    }
    return std::nullopt;
}

// The objects of a binary property list and the references of its containers. Anything this
// cannot follow safely makes it give up, leaving the verdict to the parser.
class BinaryObjects {
  public:
    // False when the trailer or the offset table does not describe these bytes.
    bool open(std::string_view bytes) {
        bytes_ = bytes;
        if (bytes.size() < kBinaryMagic.size() + kTrailerSize)
            return false;
        const std::size_t trailer = bytes.size() - kTrailerSize;
        offsetSize_ = static_cast<unsigned char>(bytes[trailer + 6]);
        refSize_ = static_cast<unsigned char>(bytes[trailer + 7]);
        const std::uint64_t count = bigEndian(bytes, trailer + 8, 8);
        top_ = bigEndian(bytes, trailer + 16, 8);
        tableStart_ = bigEndian(bytes, trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || count == 0 ||
            top_ >= count || tableStart_ < kBinaryMagic.size() || tableStart_ > trailer ||
            count > (trailer - tableStart_) / offsetSize_)
            return false;
        offsets_.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < offsets_.size(); ++i) {
            offsets_[i] = bigEndian(bytes, static_cast<std::size_t>(tableStart_) + i * offsetSize_,
                                    offsetSize_);
            if (offsets_[i] < kBinaryMagic.size() || offsets_[i] >= tableStart_)
                return false;
        }
        return true;
    }

    std::size_t count() const { return offsets_.size(); }
    std::size_t top() const { return static_cast<std::size_t>(top_); }

    struct Contents {
        bool container = false;
        std::vector<std::size_t> children;  // a dictionary's keys and values
    };
    // None when the container's references run past the objects.
    std::optional<Contents> contents(std::size_t object) const {
        const std::size_t start = static_cast<std::size_t>(offsets_[object]);
        const unsigned type = static_cast<unsigned char>(bytes_[start]) >> 4;
        if (type != 0xA && type != 0xC && type != 0xD)
            return Contents{};
        const auto counted = countAt(bytes_, start, static_cast<std::size_t>(tableStart_));
        if (!counted)
            return std::nullopt;
        const auto [entries, at] = *counted;
        const std::uint64_t refs = type == 0xD ? entries * 2 : entries;
        if (entries > tableStart_ || refs > (tableStart_ - at) / refSize_)
            return std::nullopt;
        Contents contents{true, std::vector<std::size_t>(static_cast<std::size_t>(refs))};
        for (std::size_t i = 0; i < contents.children.size(); ++i) {
            const std::uint64_t child = bigEndian(bytes_, at + i * refSize_, refSize_);
            if (child >= offsets_.size())
                return std::nullopt;
            contents.children[i] = static_cast<std::size_t>(child);
        }
        return contents;
    }

  private:
    std::string_view bytes_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    std::uint64_t top_ = 0;
    std::uint64_t tableStart_ = 0;
    std::vector<std::uint64_t> offsets_;
};

// Binary: the longest chain of containers from the top object, and the values the tree holds
// once every reference is a copy, each object walked once (a depth-first walk on a stack of
// its own, remembering each finished object's height and size).
std::optional<std::string> binaryProblem(std::string_view bytes) {
    if (auto problem = binaryTextProblem(bytes))
        return problem;
    BinaryObjects objects;
    if (!objects.open(bytes))
        return std::nullopt;

    enum class Mark : unsigned char { unseen, open, done };
    std::vector<Mark> marks(objects.count(), Mark::unseen);
    std::vector<std::size_t> heights(objects.count(), 0);
    std::vector<std::size_t> sizes(objects.count(), 0);
    struct Frame {
        std::size_t object;
        BinaryObjects::Contents contents;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;  // the containers being walked, and at most one other object
    const auto enter = [&](std::size_t object) -> std::optional<std::string> {
        auto contents = objects.contents(object);
        if (!contents)
            return std::string();  // malformed: the parser refuses it
        if (contents->container && stack.size() + 1 > kDeepestPropertyNesting)
            return tooDeep();
        marks[object] = Mark::open;
        stack.push_back(Frame{object, std::move(*contents)});
        return std::nullopt;
    };

    if (auto problem = enter(objects.top()))
        return problem->empty() ? std::nullopt : problem;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const std::vector<std::size_t>& children = frame.contents.children;
        if (frame.next < children.size()) {
            const std::size_t child = children[frame.next++];
            if (marks[child] == Mark::open)
                return "a container that holds itself";
            if (marks[child] == Mark::unseen) {
                if (auto problem = enter(child))
                    return problem->empty() ? std::nullopt : problem;
            }
            continue;
        }
        // A container is one level above its deepest child; other values are no level.
        std::size_t height = frame.contents.container ? 1 : 0;
        std::size_t size = 1;
        for (std::size_t child : children) {
            height = std::max(height, heights[child] + 1);
            size = std::min(size + sizes[child], kMostPropertyValues + 1);
        }
        if (height > kDeepestPropertyNesting)
            return tooDeep();
        if (size > kMostPropertyValues)
            return "more than " + std::to_string(kMostPropertyValues) + " values";
        heights[frame.object] = height;
        sizes[frame.object] = size;
        marks[frame.object] = Mark::done;
        stack.pop_back();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> propertyListShapeProblem(std::string_view bytes) {
    if (bytes.starts_with(kBinaryMagic))
        return binaryProblem(bytes);
    // XML holds no NUL character anywhere; libplist's parser keeps one inside a string and
    // then aborts the process when the string is read.
    if (bytes.find('\0') != std::string_view::npos)
        return std::string("a NUL character");
    return xmlProblem(bytes);
}

}  // namespace tuckly::sim
