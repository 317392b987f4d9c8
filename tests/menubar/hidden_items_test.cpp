// The hidden item listing: which inventory entries count as hidden, the frames they are listed
// with, and the running hidden apps added after them.

#include "menubar/hidden_items.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tuckly {
namespace {

using Keys = std::vector<std::string>;

// The name repeats the key, and itemCount is not derived from frames, so an entry with two frames
// has to pass 2 itself.
BarApp entry(std::string key, pid_t pid, std::vector<Rect> frames, int itemCount = 1) {
    BarApp app;
    app.bundleID = std::move(key);
    app.name = app.bundleID;
    app.pid = pid;
    app.itemCount = itemCount;
    app.frames = std::move(frames);
    return app;
}

RunningApplication running(pid_t pid, std::optional<std::string> bundleID,
                           std::optional<std::string> name = std::nullopt) {
    RunningApplication app;
    app.pid = pid;
    app.bundleIdentifier = std::move(bundleID);
    app.localizedName = std::move(name);
    return app;
}

const Rect kOnBar{300, 0, 22, 24};
// Same x and size as kOnBar; only the y of -30, above the top edge, tells the two apart.
const Rect kPushedOff{300, -30, 22, 24};

// A fixture holding the listing's sources: each test changes what it needs.
class HiddenListing : public ::testing::Test {
  protected:
    std::vector<BarApp> inventory;
    ModeTable modes;
    bool isHidden = false;
    bool restrictionActive = false;
    std::map<std::string, std::vector<Rect>> lastVisible;
    std::vector<RunningApplication> apps;
    std::set<std::string> gone;  // keys whose process has quit

    // Gathers the sources from the fields at each call, so a test can change a field and list
    // again, as the loop over isHidden and restrictionActive does.
    std::vector<BarApp> list() {
        return listHiddenApps(HiddenListingSources{
            .inventory = inventory,
            .modes = modes,
            .isHidden = isHidden,
            .restrictionActive = restrictionActive,
            .lastVisible = lastVisible,
            .runningApplications = apps,
            .currentPid = [this](const BarApp& app) -> std::optional<pid_t> {
                if (gone.contains(app.bundleID))
                    return std::nullopt;
                // The offset shows which pid was used: an inventory entry with pid 1 is listed
                // with 1001, while an app added from runningApplications keeps its own.
                return app.pid + 1000;  // as if each had restarted under a new pid
            },
            .fallbackIcon = Image::genericApplicationIcon(),
        });
    }
    static Keys keysOf(const std::vector<BarApp>& apps) {
        Keys keys;
        for (const auto& app : apps)
            keys.push_back(app.bundleID);
        return keys;
    }
};

// One app is explicitly shown and the other has no mode at all; neither counts as hidden, and
// being in the running list does not add them.
TEST_F(HiddenListing, NothingHiddenListsNothing) {
    inventory = {entry("a.app", 1, {kOnBar}), entry("b.app", 2, {kOnBar})};
    modes = {{"a.app", ItemMode::shown}};
    apps = {running(1, "a.app"), running(2, "b.app")};
    EXPECT_TRUE(list().empty());
}

TEST_F(HiddenListing, BothModesCountWhateverTheToggleState) {
    inventory = {entry("t.app", 1, {kOnBar}), entry("s.app", 2, {kOnBar}),
                 entry("a.app", 3, {kOnBar})};
    modes = {{"t.app", ItemMode::toggled}, {"s.app", ItemMode::shown}, {"a.app", ItemMode::always}};
    // Toggled items are not being hidden at this moment, yet t.app is still listed, because its
    // mode alone decides. Only the app with mode shown drops out.
    isHidden = false;
    const auto listed = list();
    EXPECT_EQ(keysOf(listed), (Keys{"t.app", "a.app"})) << "inventory order is kept";
    EXPECT_EQ(listed[0].pid, 1001) << "the pid comes from currentPid";
}

TEST_F(HiddenListing, ProcessAppsAreListedOnlyWhileSomethingIsHidden) {
    inventory = {entry("process:helper", 7, {kOnBar})};
    // A "process:" key in the modes has no effect by itself.
    modes = {{"process:helper", ItemMode::always}};
    struct Case {
        bool isHidden;
        bool restrictionActive;
        bool listed;
    };
    // Either flag is enough to list the entry. The first case has both off and gives an empty list
    // although the key's mode is always.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true},
                          Case{false, true, true}, Case{true, true, true}}) {
        isHidden = c.isHidden;
        restrictionActive = c.restrictionActive;
        EXPECT_EQ(list().size(), c.listed ? 1u : 0u)
            << "isHidden " << c.isHidden << ", active " << c.restrictionActive;
    }
}

// The running list stays empty here, so a.app cannot come back through the apps that are added
// after the inventory.
TEST_F(HiddenListing, AnEntryWhoseProcessQuitIsLeftOut) {
    inventory = {entry("a.app", 1, {kOnBar}), entry("b.app", 2, {kOnBar})};
    modes = {{"a.app", ItemMode::always}, {"b.app", ItemMode::always}};
    gone = {"a.app"};
    EXPECT_EQ(keysOf(list()), (Keys{"b.app"}));
}

// Three entries cover the choice of frames: all off the bar with remembered ones, all off with
// nothing remembered, and one of two still on the bar. The last has remembered frames too, so
// keeping its own shows that replacement needs every frame to be off.
TEST_F(HiddenListing, FramesOffTheBarAreReplacedByTheLastVisibleOnes) {
    const std::vector<Rect> seen{{250, 0, 22, 24}, {280, 0, 22, 24}};
    inventory = {entry("off.app", 1, {kPushedOff}, 2), entry("new.app", 2, {kPushedOff}),
                 entry("mixed.app", 3, {kPushedOff, kOnBar}, 2)};
    modes = {{"off.app", ItemMode::always},
             {"new.app", ItemMode::always},
             {"mixed.app", ItemMode::always}};
    lastVisible = {{"off.app", seen}, {"mixed.app", seen}};
    const auto listed = list();
    // Stops the test on a wrong size, since the checks below index into the list.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].frames, seen);
    EXPECT_EQ(listed[0].itemCount, 2);
    EXPECT_EQ(listed[1].frames, (std::vector<Rect>{kPushedOff})) << "nothing seen: kept as is";
    EXPECT_EQ(listed[2].frames, (std::vector<Rect>{kPushedOff, kOnBar}))
        << "one frame on the bar: all its own frames are kept";
}

TEST_F(HiddenListing, RunningHiddenAppsMissingFromTheInventoryFollowInKeyOrder) {
    inventory = {entry("z.app", 9, {kOnBar})};
    // Each key beyond z.app tests one condition for being added: a.app and b.app are hidden and
    // running, the wifi key is a system item, notrunning.app has no process, and quit.app has only
    // a terminated one.
    modes = {{"z.app", ItemMode::always},          {"b.app", ItemMode::toggled},
             {"a.app", ItemMode::always},          {"system-item:wifi", ItemMode::always},
             {"notrunning.app", ItemMode::always}, {"quit.app", ItemMode::always}};
    RunningApplication quit = running(50, "quit.app");
    quit.isTerminated = true;
    // The copies are deliberately out of key order, b.app before a.app, so the expected order
    // cannot come from this list. Of the two a.app processes, the earlier one, pid 10, is taken.
    apps = {quit, running(20, "b.app", "Bee"), running(10, "a.app"), running(11, "a.app")};
    lastVisible = {{"b.app", {kOnBar}}};

    const auto listed = list();
    // The inventory entry z.app stays first although its key sorts last: sorting by key applies
    // only to the added apps.
    ASSERT_EQ(keysOf(listed), (Keys{"z.app", "a.app", "b.app"}))
        << "no system item, nothing not running or terminated";
    // The value is 10 and not 1010, so an added app's pid does not come from the currentPid
    // callback.
    EXPECT_EQ(listed[1].pid, 10) << "the first running copy";
    EXPECT_EQ(listed[1].name, "a.app") << "no localized name: the key";
    // With no inventory entry to count from, one item is assumed, even though no frame was ever
    // seen for a.app.
    EXPECT_EQ(listed[1].itemCount, 1);
    EXPECT_TRUE(listed[1].frames.empty());
    EXPECT_EQ(listed[2].name, "Bee");
    // Added apps also draw on lastVisible; b.app has an entry there and a.app does not.
    EXPECT_EQ(listed[2].frames, (std::vector<Rect>{kOnBar}));
    EXPECT_FALSE(listed[2].isSystemItem());
}

}  // namespace
}  // namespace tuckly
