// What the bar watch counts as a change of the menu bar, from the window list alone, and when
// it makes the scan due.

#include "status/bar_watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window_list.h"

namespace tuckly {
namespace {

namespace key = window_info_key;

// One entry of the fake window list. The layer defaults to the status level, so a window counts
// for the watch unless a test says otherwise.
struct ListedWindow {
    std::int64_t owner;
    Rect bounds;
    std::int64_t layer = kStatusWindowLayer;
};

// Builds the nested form that the watch has to parse: an array of dictionaries, each with its
// bounds in a dictionary of their own. The order of the windows is kept, which the reordering case
// depends on.
PropertyValue windowList(const std::vector<ListedWindow>& windows) {
    PropertyArray list;
    for (const ListedWindow& window : windows) {
        list.push_back(PropertyDictionary{
            {key::layer, PropertyValue(window.layer)},
            {key::ownerPID, PropertyValue(window.owner)},
            {key::bounds, PropertyDictionary{{key::boundsX, window.bounds.x},
                                             {key::boundsY, window.bounds.y},
                                             {key::boundsWidth, window.bounds.width},
                                             {key::boundsHeight, window.bounds.height}}},
        });
    }
    return list;
}

// A window server that answers with whatever the test put there, and counts the questions.
class ListedWindows final : public WindowList {
  public:
    std::optional<PropertyValue> copyWindowInfo(std::uint32_t options,
                                                std::uint32_t relativeTo) override {
        ++requests;
        lastOptions = options;
        // Runs inside BarWatch::look(), so a wrong argument fails whichever test is looking.
        EXPECT_EQ(relativeTo, kNullWindowID);
        return answer;
    }
    // Stays until a test replaces it, so repeated looks see an equal list. An empty optional
    // stands for a request that got no answer.
    std::optional<PropertyValue> answer;
    int requests = 0;
    std::uint32_t lastOptions = 0;
};

// The cases below pick entries by index: 0 and 1 are at the status level, 2 is not.
const std::vector<ListedWindow> kBar = {
    {101, {1200, 0, 22, 24}},
    {102, {1230, 0, 30, 24}},
    {88, {0, 0, 1512, 24}, /*layer=*/24},  // the menu bar itself, below the status level
};

TEST(BarWatch, WhatTheWindowListCountsAsAChange) {
    struct Case {
        const char* what;
        std::vector<ListedWindow> next;
        // The expected result of both the second look and the scanDue() after it.
        bool changed;
    };
    const Case cases[] = {
        {"the same windows", kBar, false},
        {"the same windows in another order", {kBar[2], kBar[1], kBar[0]}, false},
        {"a window appeared", {kBar[0], kBar[1], kBar[2], {103, {1170, 0, 26, 24}}}, true},
        {"a window left", {kBar[1], kBar[2]}, true},
        {"a window moved", {{101, {1190, 0, 22, 24}}, kBar[1], kBar[2]}, true},
        {"a window resized", {{101, {1200, 0, 40, 24}}, kBar[1], kBar[2]}, true},
        {"another owner in the same place", {{105, {1200, 0, 22, 24}}, kBar[1], kBar[2]}, true},
        {"a window of another level changed",
         {kBar[0], kBar[1], {88, {0, 0, 1000, 24}, 24}},
         false},
        {"a window of another level appeared",
         {kBar[0], kBar[1], kBar[2], {101, {300, 300, 400, 300}, 0}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new watch for each case, as it remembers the last list it saw.
        ListedWindows server;
        BarWatch watch;
        server.answer = windowList(kBar);
        EXPECT_TRUE(watch.look(server)) << "the first look sees a change";
        // Clears the change that the first look found; without it the scan would be due in every
        // case.
        watch.noteScanBegan(TimePoint{seconds(10)});
        server.answer = windowList(c.next);
        EXPECT_EQ(watch.look(server), c.changed);
        // Only 1 s after the scan began, so the safety interval cannot be what makes it due.
        EXPECT_EQ(watch.scanDue(TimePoint{seconds(11)}), c.changed);
        EXPECT_EQ(server.requests, 2) << "one question per look";
        EXPECT_EQ(server.lastOptions, kStatusWindowListOptions);
    }
}

TEST(BarWatch, TheScanIsDueAfterAChangeOrASafetyIntervalAndOnlyOnce) {
    ListedWindows server;
    server.answer = windowList(kBar);
    BarWatch watch;
    const auto at = [](double s) { return TimePoint{seconds(s)}; };
    EXPECT_TRUE(watch.scanDue(at(0))) << "nothing was scanned yet";
    // Uses up the change that a first look reports, so the looks in the loop compare equal lists.
    watch.look(server);
    watch.noteScanBegan(at(0));

    for (double t : {3.0, 6.0, 599.0}) {
        EXPECT_FALSE(watch.look(server));
        EXPECT_FALSE(watch.scanDue(at(t))) << "at " << t << " s nothing changed";
    }
    // Exactly 600 s after the scan at 0 is enough, while 599 s was not. The scan noted next starts
    // the interval anew.
    EXPECT_TRUE(watch.scanDue(at(600))) << "the safety scan";
    watch.noteScanBegan(at(600));
    EXPECT_FALSE(watch.scanDue(at(603)));

    // A change stays due until a scan begins, however many looks follow.
    watch.noteRunningApplicationsChanged();
    // The list itself is the same as before, so the note alone makes this look report a change.
    EXPECT_TRUE(watch.look(server)) << "the running applications changed since the last look";
    EXPECT_FALSE(watch.look(server)) << "seen once";
    // The look above returned false, yet the scan is still due: looking uses up the news, but only
    // noteScanBegan() clears the debt.
    EXPECT_TRUE(watch.scanDue(at(66)));
    watch.noteScanBegan(at(66));
    EXPECT_FALSE(watch.scanDue(at(69)));
}

TEST(BarWatch, WithoutAUsableListEveryRefreshScans) {
    // No answer at all, an answer that is not an array, and an array whose entry is not a
    // dictionary.
    const std::optional<PropertyValue> unusable[] = {
        std::nullopt,
        PropertyValue(PropertyDictionary{}),
        PropertyValue(PropertyArray{PropertyValue(std::int64_t{3})}),
    };
    for (const auto& answer : unusable) {
        ListedWindows server;
        BarWatch watch;
        server.answer = windowList(kBar);
        // Gives the watch a good list and a scan first, so what follows comes from losing the list
        // and not from a fresh start.
        watch.look(server);
        watch.noteScanBegan(TimePoint{seconds(0)});
        server.answer = answer;
        // Nothing to compare: no change to announce, but nothing may be missed either.
        EXPECT_FALSE(watch.look(server));
        EXPECT_TRUE(watch.scanDue(TimePoint{seconds(3)}));
        watch.noteScanBegan(TimePoint{seconds(3)});
        EXPECT_FALSE(watch.look(server));
        // The scan noted at 3 s does not settle it: while the list stays unusable, the next
        // refresh is due again, long before the 600 s are over.
        EXPECT_TRUE(watch.scanDue(TimePoint{seconds(6)}));
        // The list comes back: it is new, so the bar counts as changed once.
        server.answer = windowList(kBar);
        // The list equals the one seen before the gap, so a change here shows that the old list is
        // no longer compared against.
        EXPECT_TRUE(watch.look(server));
        watch.noteScanBegan(TimePoint{seconds(6)});
        EXPECT_FALSE(watch.look(server));
        // Back to normal: 3 s after a scan, with an unchanged list, nothing is due.
        EXPECT_FALSE(watch.scanDue(TimePoint{seconds(9)}));
    }
}

}  // namespace
}  // namespace tuckly
