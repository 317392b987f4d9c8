#pragma once

// Finding an item in the second row by typing: the filter, its ranking and the selection that
// Left and Right move. The panel only draws what this decides, so every host (the Mac panel,
// the simulator, the page) behaves alike.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuckly {

// A name or a query as the search compares it. Lower case for A-Z; the letters of Latin-1 and
// Latin Extended-A lose their accents and fold to their base letters (é → e, Ł → l, ß → ss,
// æ → ae, œ → oe, þ → th), and combining accents (U+0300-U+036F, a name written decomposed)
// are dropped. Other scripts compare as written. Bytes that are not UTF-8 are kept as they are.
std::string foldForSearch(std::string_view text);

// A name folded once for many searches: the folded text and, for each of its bytes, whether a
// word starts there (after a space or punctuation, at the start, or at a lower-to-upper case
// step as in "OneDrive").
struct FoldedName {
    std::string text;
    std::vector<bool> wordStarts;
};
FoldedName foldName(std::string_view name);

// How well a query matches a name; a word's start ranks before the inside of a word.
enum class MatchRank { wordStart, insideWord };

// Whether the query (trimmed and folded) occurs in the name at the start of a word anywhere,
// else only inside words; none when it does not occur. A blank query matches every name at a
// word start.
std::optional<MatchRank> matchName(std::string_view name, std::string_view query);

// What a key or an edit asks of the row.
struct RowOutcome {
    enum class Kind { none, pick, close };
    Kind kind = Kind::none;
    std::size_t entry = 0;  // for pick: the entry's position in the row

    static RowOutcome pick(std::size_t entry) { return {Kind::pick, entry}; }
    static RowOutcome close() { return {Kind::close, 0}; }
    friend bool operator==(const RowOutcome&, const RowOutcome&) = default;
};

enum class RowKey { left, right, enter, escape };

// The search over one row's entries, given by their app names in display order. Entries are
// named by their position in that list throughout.
class RowSearch {
  public:
    RowSearch() = default;
    explicit RowSearch(std::vector<std::string> names);

    // The search field's text, as typed (the comparison trims and folds it).
    const std::string& query() const { return query_; }

    // The entries the row shows: every entry in display order while the query is blank, else
    // the matching ones, word-start matches first, each group in display order.
    const std::vector<std::size_t>& matches() const { return matches_; }

    // The highlighted entry, always one of matches(); none until Left or Right is pressed.
    std::optional<std::size_t> selection() const { return selection_; }

    // The search field's text changed to text. A space typed after the text while an entry is
    // highlighted picks that entry (Space picks, as on a button) and leaves the text as it
    // was; any other change filters anew and drops the highlight, since the places change.
    RowOutcome edit(std::string text);

    // Left and Right move the highlight through the matches, stopping at either end; from no
    // highlight, Right takes the first match and Left the last. Return picks the highlighted
    // entry, or the only match when just one is left. Escape clears a non-empty search (the
    // highlight stays), and closes the row when there is nothing to clear.
    RowOutcome press(RowKey key);

  private:
    void filter();
    void moveSelection(int step);

    std::vector<FoldedName> folded_;
    std::string query_;
    std::vector<std::size_t> matches_;
    std::optional<std::size_t> selection_;
};

}  // namespace tuckly
