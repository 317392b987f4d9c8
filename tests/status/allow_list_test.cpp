/*
 * Pins down the rule that turns a table of item modes, the hiding state and the running
 * applications into a restriction request, or into none. Most of it is a table: each row goes
 * through restrictionRequest() and the whole result is compared with the expected one. Separate
 * tests cover an empty own identifier, the split of keys into sets by mode, and the set of keys
 * hidden at the moment. The rows and the hidden-set test share the same HidingState constants, so
 * a change to one of those shifts the meaning of both.
 */
#include "status/allow_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tuckly {

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace
// below. A failed row then shows the names and codes in readable form.
void PrintTo(const RestrictionRequest& r, std::ostream* os) {
    *os << "allowed {" << testing::PrintToString(r.allowedBundleIdentifiers) << "} hidden codes "
        << testing::PrintToString(r.hiddenSystemItemCodes);
}

namespace {

using Ids = std::vector<std::string>;
using Codes = std::set<int>;

// One row spells this identifier out among its running apps and expects it only once, so the two
// must stay equal. The other allowed names in the table sort before it, which is why the expected
// lists end with it.
constexpr const char* kOwn = "com.quillmoor.tuckly";

struct AllowListCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    ModeTable modes;
    HidingState state;
    // Several rows list these out of order on purpose, as the expected list is sorted.
    Ids running;
    std::optional<RestrictionRequest> expected;  // none: drop the restriction
};

void PrintTo(const AllowListCase& c, std::ostream* os) {
    *os << c.name;
}

class AllowListRule : public testing::TestWithParam<AllowListCase> {};

TEST_P(AllowListRule, RequestsExactlyTheExpectedRestriction) {
    const auto& c = GetParam();
    // Compares presence as well as content: no request at all differs from a request that hides no
    // codes.
    EXPECT_EQ(restrictionRequest(c.modes, c.state, c.running, kOwn), c.expected);
}

// The rows rely on the default state hiding "always" items and leaving "toggled" ones visible.
const HidingState kShown{};
const HidingState kHidden{.showingAll = false, .isHidden = true, .temporarilyShown = {}};
// Overrides even ItemMode::always, so no key counts as hidden in this state.
const HidingState kEverything{.showingAll = true, .isHidden = false, .temporarilyShown = {}};

// The hidden state with one key let out. The key may name an app, a "system-item:" or a "process:"
// entry, and the rows show a different effect for each.
HidingState revealing(std::string key) {
    return {.showingAll = false, .isHidden = true, .temporarilyShown = std::move(key)};
}

// Stores the names as given, and vectors compare in order, so callers must pass them already
// sorted. Leaving out the codes means that no system item is hidden.
RestrictionRequest request(Ids allowed, Codes hiddenCodes = {}) {
    return {.allowedBundleIdentifiers = std::move(allowed), .hiddenSystemItemCodes = hiddenCodes};
}

// Apps are hidden by leaving them out of the allowed list, system items by listing their codes.
// With "c" hidden, running {"b", "c", "a"} gives {"a", "b", kOwn}. No hidden key means no request,
// yet a hidden app that is not running still yields one, so the restriction is in place if it
// starts. Revealing an app or system item undoes only that entry, while revealing a "process:" key
// drops everything, as such a key is no bundle identifier that the list could allow.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllowListRule,
    testing::Values(AllowListCase{"EmptyTableHidesNothing", {}, kHidden, {"a.b"}, std::nullopt},
                    AllowListCase{"ShowingAllHidesNothingWhateverTheModes",
                                  {{"c", ItemMode::always}},
                                  kEverything,
                                  {"c"},
                                  std::nullopt},
                    AllowListCase{"ToggledAppsAreNotHiddenInTheShownState",
                                  {{"c", ItemMode::toggled}},
                                  kShown,
                                  {"c"},
                                  std::nullopt},
                    AllowListCase{"ToggledAppsAreHiddenInTheHiddenState",
                                  {{"c", ItemMode::toggled}},
                                  kHidden,
                                  {"b", "c", "a"},
                                  request({"a", "b", kOwn})},
                    AllowListCase{"AllowedListIsSortedAndLacksTheHiddenApp",
                                  {{"C", ItemMode::always}},
                                  kShown,
                                  {"B", "A", "C"},
                                  request({"A", "B", kOwn})},
                    AllowListCase{"SortingIsByCodePointNotByLetterCase",
                                  {{"x", ItemMode::always}},
                                  kShown,
                                  {"b.app", "B.app", "a.app", "com.quillmoor.tuckly"},
                                  request({"B.app", "a.app", "b.app", kOwn})},
                    AllowListCase{"ShownEntriesChangeNothing",
                                  {{"a", ItemMode::shown}, {"c", ItemMode::always}},
                                  kHidden,
                                  {"a", "c"},
                                  request({"a", kOwn})},
                    AllowListCase{"OwnIdentifierIsAllowedEvenWhenSetToHide",
                                  {{kOwn, ItemMode::always}},
                                  kShown,
                                  {"a", kOwn},
                                  request({"a", kOwn})},
                    AllowListCase{"HiddenSystemItemBecomesItsCode",
                                  {{"system-item:wifi", ItemMode::always}},
                                  kShown,
                                  {"b", "a"},
                                  request({"a", "b", kOwn}, {6})},
                    AllowListCase{"OnlyCatalogueSystemItemsHaveCodes",
                                  {{"system-item:volume", ItemMode::toggled},
                                   {"system-item:clock", ItemMode::always},
                                   {"system-item:bluetooth", ItemMode::always}},
                                  kHidden,
                                  {"a"},
                                  request({"a", kOwn}, {1, 5})},
                    AllowListCase{"AHiddenAppThatIsNotRunningRemovesNothingButStillRestricts",
                                  {{"not.running", ItemMode::always}},
                                  kShown,
                                  {"a"},
                                  request({"a", kOwn})},
                    AllowListCase{"ProcessKeysNeverCountAsHidden",
                                  {{"process:Foo", ItemMode::always}},
                                  kHidden,
                                  {"a"},
                                  std::nullopt},
                    AllowListCase{"RevealedAppIsAllowedAgain",
                                  {{"a", ItemMode::toggled}, {"b", ItemMode::always}},
                                  revealing("a"),
                                  {"a", "b"},
                                  request({"a", kOwn})},
                    AllowListCase{"RevealingTheOnlyHiddenAppDropsTheRestriction",
                                  {{"a", ItemMode::toggled}},
                                  revealing("a"),
                                  {"a"},
                                  std::nullopt},
                    AllowListCase{"RevealingAProcessAppDropsTheWholeRestriction",
                                  {{"a", ItemMode::always}},
                                  revealing("process:Foo"),
                                  {"a"},
                                  std::nullopt},
                    AllowListCase{"RevealedSystemItemGetsItsCodeBack",
                                  {{"system-item:wifi", ItemMode::always}, {"b", ItemMode::always}},
                                  revealing("system-item:wifi"),
                                  {"b"},
                                  request({kOwn})}),
    [](const testing::TestParamInfo<AllowListCase>& param) { return param.param.name; });

TEST(AllowListRule, BundleWithoutIdentifierAddsNoEmptyName) {
    // "c" is hidden and the own identifier is empty, so "a" alone must remain, with no empty
    // string beside it.
    const auto result = restrictionRequest({{"c", ItemMode::always}}, kShown, {"a", "c"}, "");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->allowedBundleIdentifiers, Ids{"a"});
}

TEST(KeySets, SplitByModeWithoutProcessKeys) {
    const KeySets sets = keySetsFrom({{"a", ItemMode::always},
                                      {"t", ItemMode::toggled},
                                      {"s", ItemMode::shown},
                                      {"process:P", ItemMode::always},
                                      {"system-item:wifi", ItemMode::toggled}});
    // "process:P" is set to always as well, but is left out because of its prefix.
    EXPECT_EQ(sets.always, (std::set<std::string>{"a"}));
    EXPECT_EQ(sets.toggled, (std::set<std::string>{"system-item:wifi", "t"}));
    // The union of both sets; "s" is in neither, since shown items are never hidden.
    EXPECT_EQ(sets.hideable(), (std::set<std::string>{"a", "system-item:wifi", "t"}));
}

TEST(HiddenNowSet, FollowsTheRestrictionAndTheState) {
    const ModeTable modes{{"a", ItemMode::always}, {"t", ItemMode::toggled}};
    // Without an active restriction nothing is hidden, whatever the state asks for.
    EXPECT_EQ(hiddenNowSet(modes, kHidden, /*restrictionActive=*/false), std::set<std::string>{});
    EXPECT_EQ(hiddenNowSet(modes, kEverything, true), std::set<std::string>{});
    EXPECT_EQ(hiddenNowSet(modes, kShown, true), std::set<std::string>{"a"});
    EXPECT_EQ(hiddenNowSet(modes, kHidden, true), (std::set<std::string>{"a", "t"}));
    EXPECT_EQ(hiddenNowSet(modes, revealing("t"), true), std::set<std::string>{"a"});
    // A revealed "process:" app is not in the set anyway; nothing else is taken out.
    EXPECT_EQ(hiddenNowSet(modes, revealing("process:P"), true), (std::set<std::string>{"a", "t"}));
}

}  // namespace
}  // namespace tuckly
