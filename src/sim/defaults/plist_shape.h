#pragma once

// The shape of a property list's bytes, found without building its tree: how deep its arrays
// and dictionaries nest and, in the binary form, how many values its shared references expand
// to. Every reader of a property list (libplist's and ours) recurses and copies each reference,
// so bytes beyond these bounds are refused before any of them sees the file. So are NUL
// characters in its text, on which libplist's string and key readers abort the process.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tuckly::sim {

// No preferences file nests anywhere near this deep; deeper is a corrupt or hostile file.
inline constexpr std::size_t kDeepestPropertyNesting = 512;
// The values a binary property list may expand to when each reference is read as a copy.
inline constexpr std::size_t kMostPropertyValues = std::size_t{1} << 22;

// What is wrong with the shape (for example "nested deeper than 512 levels", "a NUL
// character"); none when the bytes are within bounds or are not a property list this can walk
// (the parser then decides).
std::optional<std::string> propertyListShapeProblem(std::string_view bytes);

}  // namespace tuckly::sim
