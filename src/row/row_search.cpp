/*
 * Folds names and queries to plain lower-case text by one shared path, then looks for the query as
 * a run of bytes in each name. Folding also marks the bytes where words start, and that mark
 * decides the rank of a hit. RowSearch folds its names once, and filter rebuilds the matches from
 * them whenever the query changes. Its edit and press update the query and highlight, then return
 * an outcome; closing the row or opening an entry is left to the caller.
 */
#include "row/row_search.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace tuckly {
namespace {

// Both ends belong to the range. The base may be two letters, so folded text can differ in length
// from its source.
struct FoldRange {
    char32_t first;
    char32_t last;
    const char* base;
};

// Latin-1 Supplement and Latin Extended-A letters, by their base letters. × (U+00D7) and
// ÷ (U+00F7) are not letters and stay.
constexpr FoldRange kLatinFolds[] = {
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},   {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},
    {0xCC, 0xCF, "i"},   {0xD0, 0xD0, "d"},    {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},
    {0xD8, 0xD8, "o"},   {0xD9, 0xDC, "u"},    {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},
    {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},    {0xE6, 0xE6, "ae"},  {0xE7, 0xE7, "c"},
    {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},    {0xF0, 0xF0, "d"},   {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"},   {0xF8, 0xF8, "o"},    {0xF9, 0xFC, "u"},   {0xFD, 0xFD, "y"},
    {0xFE, 0xFE, "th"},  {0xFF, 0xFF, "y"},    {0x100, 0x105, "a"}, {0x106, 0x10D, "c"},
    {0x10E, 0x111, "d"}, {0x112, 0x11B, "e"},  {0x11C, 0x123, "g"}, {0x124, 0x127, "h"},
    {0x128, 0x131, "i"}, {0x132, 0x133, "ij"}, {0x134, 0x135, "j"}, {0x136, 0x138, "k"},
    {0x139, 0x142, "l"}, {0x143, 0x14B, "n"},  {0x14C, 0x151, "o"}, {0x152, 0x153, "oe"},
    {0x154, 0x159, "r"}, {0x15A, 0x161, "s"},  {0x162, 0x167, "t"}, {0x168, 0x173, "u"},
    {0x174, 0x175, "w"}, {0x176, 0x178, "y"},  {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
};

constexpr char32_t kCombiningFirst = 0x300;
constexpr char32_t kCombiningLast = 0x36F;

// Null means that the character is not in the table, which callers take as "not a Latin letter".
// U+00E9 falls in 0xE8-0xEB and gives "e".
const char* latinBase(char32_t c) {
    for (const FoldRange& range : kLatinFolds) {
        if (c >= range.first && c <= range.last)
            return range.base;
    }
    return nullptr;
}

// In both Latin blocks the capitals come first: in Latin-1 as one block, in Extended-A as the
// even member of each pair (with a few exceptions that only cost a missed word start).
bool isLatinCapital(char32_t c) {
    if (c >= 0xC0 && c <= 0xDE)
        return c != 0xD7;
    return c >= 0x100 && c <= 0x17F && c % 2 == 0;
}

// One UTF-8 sequence at text[at]: its code point and length, or none for a byte that does not
// start a well-formed sequence.
std::optional<std::pair<char32_t, std::size_t>> decodeAt(std::string_view text, std::size_t at) {
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and pass the ASCII
    // test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return std::pair{char32_t(lead), std::size_t(1)};
    std::size_t length = 0;
    char32_t value = 0;
    // The lead byte's top bits give the length and its low bits the first part of the value. For
    // é, bytes C3 A9, the lead leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Tested before the loop, which would otherwise read past the end of a sequence cut short.
    if (at + length > text.size())
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 AF decodes to
    // 0x2F, below 0x80, so it is refused.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF)
        return std::nullopt;  // overlong or out of range
    return std::pair{value, length};
}

enum class CharClass { separator, lower, upper, other };

CharClass classOf(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return CharClass::lower;
    if (c >= 'A' && c <= 'Z')
        return CharClass::upper;
    // Digits are not separators, and neither side of a digit counts as a case step: in "Photo2Go"
    // only the P starts a word.
    if (c < 0x80)
        return c >= '0' && c <= '9' ? CharClass::other : CharClass::separator;
    if (latinBase(c))
        return isLatinCapital(c) ? CharClass::upper : CharClass::lower;
    return CharClass::other;  // letters of other scripts and everything else past ASCII
}

}  // namespace

// A single pass that remembers the class of the character before. text and wordStarts grow
// together in append and must keep equal length, since matchFolded uses a position in one to index
// the other. "OneDrive" gives "onedrive" with word starts at 0 and 3.
FoldedName foldName(std::string_view text) {
    FoldedName folded;
    CharClass previous = CharClass::separator;
    auto append = [&](std::string_view piece, bool wordStart) {
        for (std::size_t i = 0; i < piece.size(); ++i) {
            folded.text.push_back(piece[i]);
            // Only the first byte of a piece can start a word, so the second s of a folded ß never
            // does.
            folded.wordStarts.push_back(wordStart && i == 0);
        }
    };
    for (std::size_t at = 0; at < text.size();) {
        const auto decoded = decodeAt(text, at);
        if (!decoded) {
            // Just one byte is consumed, so decoding resumes at the very next one.
            append(text.substr(at, 1), previous == CharClass::separator);
            previous = CharClass::other;
            ++at;
            continue;
        }
        const auto [c, length] = *decoded;
        at += length;
        // previous is left alone, so a case step is still seen across a dropped accent.
        if (c >= kCombiningFirst && c <= kCombiningLast)
            continue;  // an accent on the letter before
        const CharClass current = classOf(c);
        const bool wordStart = current != CharClass::separator &&
                               (previous == CharClass::separator ||
                                (previous == CharClass::lower && current == CharClass::upper));
        if (c < 0x80) {
            const char ascii = current == CharClass::upper ? char(c - 'A' + 'a') : char(c);
            append(std::string_view(&ascii, 1), wordStart);
        } else if (const char* base = latinBase(c)) {
            append(base, wordStart);
        } else {
            // at has already moved past the character, so its bytes begin length earlier.
            append(text.substr(at - length, length), wordStart);
        }
        previous = current;
    }
    return folded;
}

namespace {

// Narrows the view without copying, so the result is valid only as long as the caller's text.
// Blanks inside the text stay and must match.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<MatchRank> matchFolded(const FoldedName& name, std::string_view foldedQuery) {
    // Must come before the loop: find reports an empty query even at the end of the text, where
    // wordStarts has no element.
    if (foldedQuery.empty())
        return MatchRank::wordStart;
    std::optional<MatchRank> best;
    // Later hits are tried because one may rank better. In "Backdrop Drive", "dr" is found at 4
    // inside a word, then at 9 at a word start. Stepping by one byte also finds overlapping hits.
    for (std::size_t at = name.text.find(foldedQuery); at != std::string::npos;
         at = name.text.find(foldedQuery, at + 1)) {
        if (name.wordStarts[at])
            return MatchRank::wordStart;
        best = MatchRank::insideWord;
    }
    return best;
}

}  // namespace

std::string foldForSearch(std::string_view text) {
    return foldName(text).text;
}

std::optional<MatchRank> matchName(std::string_view name, std::string_view query) {
    return matchFolded(foldName(name), foldForSearch(trimmed(query)));
}

RowSearch::RowSearch(std::vector<std::string> names) {
    folded_.reserve(names.size());
    for (const std::string& name : names)
        folded_.push_back(foldName(name));
    // With the query still empty this lists every entry, so matches() is ready before the first
    // edit.
    filter();
}

// Two lists joined at the end keep display order within each rank. For "dr", the names "Backdrop",
// "Dropbox", "OneDrive" give 1, 2, 0.
void RowSearch::filter() {
    const std::string query = foldForSearch(trimmed(query_));
    std::vector<std::size_t> wordStarts;
    std::vector<std::size_t> insideWords;
    for (std::size_t entry = 0; entry < folded_.size(); ++entry) {
        const std::optional<MatchRank> rank = matchFolded(folded_[entry], query);
        if (rank == MatchRank::wordStart)
            wordStarts.push_back(entry);
        else if (rank == MatchRank::insideWord)
            insideWords.push_back(entry);
    }
    matches_ = std::move(wordStarts);
    matches_.insert(matches_.end(), insideWords.begin(), insideWords.end());
    // Keeps the highlight inside matches_, which moveSelection relies on. After Escape clears the
    // query all entries match, so the highlight survives.
    if (selection_ && std::find(matches_.begin(), matches_.end(), *selection_) == matches_.end())
        selection_.reset();
}

RowOutcome RowSearch::edit(std::string text) {
    // query_ keeps its old text: with "dr" typed and entry 2 highlighted, "dr " picks 2. Without a
    // highlight the space is ordinary text.
    if (selection_ && text == query_ + " ")
        return RowOutcome::pick(*selection_);
    // Returning before the reset lets the highlight survive a repeat of the same text.
    if (text == query_)
        return {};
    query_ = std::move(text);
    // Dropped before filter, which would keep a highlight that still matches.
    selection_.reset();
    filter();
    return {};
}

void RowSearch::moveSelection(int step) {
    if (matches_.empty())
        return;
    if (!selection_) {
        selection_ = step > 0 ? matches_.front() : matches_.back();
        return;
    }
    const auto at = std::find(matches_.begin(), matches_.end(), *selection_);
    const auto position = std::distance(matches_.begin(), at);
    const auto last = std::ptrdiff_t(matches_.size()) - 1;
    // Signed arithmetic lets a step left from the first match reach -1 and be clamped to 0. The
    // early return for no matches keeps last at 0 or more.
    selection_ = matches_[std::size_t(std::clamp<std::ptrdiff_t>(position + step, 0, last))];
}

RowOutcome RowSearch::press(RowKey key) {
    switch (key) {
        case RowKey::left:
            moveSelection(-1);
            return {};
        case RowKey::right:
            moveSelection(+1);
            return {};
        case RowKey::enter:
            if (selection_)
                return RowOutcome::pick(*selection_);
            if (matches_.size() == 1)
                return RowOutcome::pick(matches_.front());
            return {};
        case RowKey::escape:
            // Tests the text as typed, not trimmed: a lone space is cleared by one Escape, and the
            // next closes the row.
            if (query_.empty())
                return RowOutcome::close();
            query_.clear();
            filter();
            return {};
    }
    return {};
}

}  // namespace tuckly
