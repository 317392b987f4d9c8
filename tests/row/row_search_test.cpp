#include "row/row_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tuckly {
namespace {

TEST(FoldForSearch, DropsCaseAndLatinAccents) {
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"Wi-Fi", "wi-fi"},
        {"Caf\u00e9 \u00c9clair", "cafe eclair"},
        {"Stra\u00dfe", "strasse"},
        {"\u00c6sir \u0152uvre", "aesir oeuvre"},
        {"\u0141\u00f3d\u017a \u0160koda", "lodz skoda"},
        {"\u00de\u00f3r", "thor"},
        // Decomposed: e + combining acute, as some file systems write names.
        {"Cafe\u0301", "cafe"},
        // Not letters, other scripts: kept as written.
        {"2\u00d73", "2\u00d73"},
        {"\u30e1\u30e2 \u0394\u03b5\u03bb\u03c4\u03b1",
         "\u30e1\u30e2 \u0394\u03b5\u03bb\u03c4\u03b1"},
        // Bytes that are not UTF-8 stay, so such a name still finds itself.
        {"A\xff\xc3", "a\xff\xc3"},
        {"\xc0\xaf", "\xc0\xaf"},  // an overlong '/'
    };
    for (const Case& c : cases)
        EXPECT_EQ(foldForSearch(c.text), c.folded) << c.text;
}

TEST(MatchName, RanksAWordsStartBeforeTheInsideOfAWord) {
    struct Case {
        const char* name;
        const char* query;
        std::optional<MatchRank> rank;
    };
    const Case cases[] = {
        {"Dropbox", "dro", MatchRank::wordStart},
        {"Dropbox", "DRO", MatchRank::wordStart},
        {"Dropbox", "box", MatchRank::insideWord},
        {"Little Snitch", "sni", MatchRank::wordStart},
        {"Wi-Fi", "fi", MatchRank::wordStart},  // a hyphen starts a word
        {"OneDrive", "drive", MatchRank::wordStart},
        {"iStat Menus", "stat", MatchRank::wordStart},
        {"Caf\u00e9 Timer", "cafe", MatchRank::wordStart},
        {"Cafe Timer", "caf\u00c9", MatchRank::wordStart},
        {"Bartender", "tender", MatchRank::insideWord},
        // The first occurrence is inside a word, a later one starts a word.
        {"Banana Nap", "na", MatchRank::wordStart},
        {"Dropbox", "  dro ", MatchRank::wordStart},
        {"Dropbox", "", MatchRank::wordStart},
        {"Dropbox", "   ", MatchRank::wordStart},
        {"Dropbox", "drp", std::nullopt},
        {"Dropbox", "dropboxx", std::nullopt},
        {"", "a", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchName(c.name, c.query), c.rank) << c.name << " / " << c.query;
}

const std::vector<std::string> kRow = {"Dropbox", "Bluetooth", "Boxer", "Wi-Fi", "Toolbox"};

TEST(RowSearch, FiltersAndRanksWordStartsFirstInDisplayOrder) {
    struct Case {
        const char* query;
        std::vector<std::size_t> matches;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4}},
        {"box", {2, 0, 4}},   // Boxer starts with it; Dropbox and Toolbox in row order
        {"BO", {2, 0, 4}},    // "Bluetooth" has no "bo"
        {"b", {1, 2, 0, 4}},  // Bluetooth, Boxer start with b; then the rest
        {"o", {0, 1, 2, 4}},  // all inside words, in row order
        {"wifi", {}},         // the hyphen is part of the name
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        RowSearch search(kRow);
        search.edit(c.query);
        EXPECT_EQ(search.matches(), c.matches) << c.query;
        EXPECT_EQ(search.query(), c.query);
    }
}

// A key script and what the row shows and does after it. Keys: < Left, > Right, R Return,
// E Escape; anything else in `typed` is an edit of the field to that text.
struct Step {
    std::string typed;  // the field's new text, or one of the keys
    std::optional<std::size_t> selection;
    RowOutcome outcome;
};

RowOutcome apply(RowSearch& search, const std::string& step) {
    if (step == "<")
        return search.press(RowKey::left);
    if (step == ">")
        return search.press(RowKey::right);
    if (step == "R")
        return search.press(RowKey::enter);
    if (step == "E")
        return search.press(RowKey::escape);
    return search.edit(step);
}

void play(const std::vector<Step>& steps, const char* name) {
    RowSearch search(kRow);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const RowOutcome outcome = apply(search, steps[i].typed);
        EXPECT_EQ(outcome, steps[i].outcome)
            << name << ", step " << i << " (" << steps[i].typed << ")";
        EXPECT_EQ(search.selection(), steps[i].selection)
            << name << ", step " << i << " (" << steps[i].typed << ")";
    }
}

TEST(RowSearch, KeysMoveTheSelectionAndPick) {
    const RowOutcome none;
    struct Script {
        const char* name;
        std::vector<Step> steps;
    };
    const Script scripts[] = {
        {"Right starts at the first item, stops at the last",
         {{">", 0, none},
          {">", 1, none},
          {">", 2, none},
          {">", 3, none},
          {">", 4, none},
          {">", 4, none},
          {"R", 4, RowOutcome::pick(4)}}},
        {"Left starts at the last item, stops at the first",
         {{"<", 4, none},
          {"<", 3, none},
          {"<", 2, none},
          {"<", 1, none},
          {"<", 0, none},
          {"<", 0, none}}},
        {"the selection moves through the matches in their ranked order",
         {{"box", std::nullopt, none},
          {">", 2, none},
          {">", 0, none},
          {">", 4, none},
          {"<", 0, none},
          {"R", 0, RowOutcome::pick(0)}}},
        {"Return without a selection picks nothing among several",
         {{"box", std::nullopt, none}, {"R", std::nullopt, none}}},
        {"Return picks the one match left",
         {{"d", std::nullopt, none},
          {"dro", std::nullopt, none},
          {"R", std::nullopt, RowOutcome::pick(0)}}},
        {"Return with nothing matching does nothing",
         {{"zzz", std::nullopt, none}, {">", std::nullopt, none}, {"R", std::nullopt, none}}},
        {"typing drops the selection, whose place has changed",
         {{">", 0, none}, {"bo", std::nullopt, none}}},
        {"Space picks the highlighted item and keeps the text",
         {{"bo", std::nullopt, none}, {">", 2, none}, {"bo ", 2, RowOutcome::pick(2)}}},
        {"Space without a highlight is typed",
         {{"wi", std::nullopt, none}, {"wi ", std::nullopt, none}, {"wi f", std::nullopt, none}}},
        {"Escape clears the search first, keeping the highlight, then closes",
         {{"box", std::nullopt, none},
          {"<", 4, none},
          {"E", 4, none},
          {"E", 4, RowOutcome::close()}}},
        {"Escape on an empty search closes at once", {{"E", std::nullopt, RowOutcome::close()}}},
        {"Escape on a search of spaces clears it first",
         {{" ", std::nullopt, none},
          {"E", std::nullopt, none},
          {"E", std::nullopt, RowOutcome::close()}}},
    };
    for (const Script& script : scripts)
        play(script.steps, script.name);
}

TEST(RowSearch, AnEmptyRowHasNothingToSelectOrPick) {
    RowSearch search;
    EXPECT_TRUE(search.matches().empty());
    EXPECT_EQ(search.press(RowKey::right), RowOutcome{});
    EXPECT_EQ(search.selection(), std::nullopt);
    EXPECT_EQ(search.press(RowKey::enter), RowOutcome{});
    EXPECT_EQ(search.press(RowKey::escape), RowOutcome::close());
}

}  // namespace
}  // namespace tuckly
