#include "row/row_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "sim/panel/sim_panel_host.h"

namespace tuckly {
namespace {

// Each character is 6.1 points wide, so names measure fractional widths.
class FakeTextMetrics final : public TextMetrics {
  public:
    Size sizeWithSystemFont(const std::string& text, double pointSize) override {
        lastPointSize = pointSize;
        return {6.1 * double(text.size()), 14};
    }
    double lastPointSize = 0;
};

class FakeImages final : public Images {
  public:
    std::set<std::string> known{"eye", "eye.slash", "gearshape", "power", "wifi"};
    std::optional<Image> systemSymbol(const std::string& name,
                                      const std::string& accessibilityDescription) override {
        if (!known.count(name))
            return std::nullopt;
        return Image::symbol(name, accessibilityDescription);
    }
    Image applicationIcon() override { return Image::genericApplicationIcon(); }
};

class FakeLocalization final : public Localization {
  public:
    std::map<std::string, std::string> table{{"Quit Tuckly", "Tuckly beenden"}};
    std::string localizedString(const std::string& key) override {
        auto found = table.find(key);
        return found == table.end() ? key : found->second;
    }
    std::string localizedCount(const std::string& key, long long count) override {
        return formatCount(localizedString(key), count);
    }
};

// Global monitors as NSEvent keeps them: installed with a mask, called for matching events
// until removed.
class FakeEventMonitors final : public EventMonitors {
  public:
    struct Monitor final : EventMonitor {
        std::uint64_t mask = 0;
        EventHandler handler;
        bool removed = false;
    };

    EventMonitorToken addGlobalMonitor(std::uint64_t mask, EventHandler handler) override {
        auto monitor = std::make_shared<Monitor>();
        monitor->mask = mask;
        monitor->handler = std::move(handler);
        installed.push_back(monitor);
        return monitor;
    }
    void removeMonitor(const EventMonitorToken& token) override {
        for (auto& monitor : installed) {
            if (monitor == token)
                monitor->removed = true;
        }
    }
    ScreenPoint mouseLocation() const override { return {}; }

    // Delivers an event sent to another application.
    void deliver(EventType type) {
        const auto snapshot = installed;
        for (const auto& monitor : snapshot) {
            if (!monitor->removed && (monitor->mask & (std::uint64_t{1} << int(type))))
                monitor->handler(Event{type, 0});
        }
    }
    int liveCount() const {
        return int(std::count_if(installed.begin(), installed.end(),
                                 [](const auto& monitor) { return !monitor->removed; }));
    }

    std::vector<std::shared_ptr<Monitor>> installed;
};

BarApp app(std::string key, std::string name) {
    BarApp result;
    result.bundleID = std::move(key);
    result.name = std::move(name);
    return result;
}

BarApp systemItem(const std::string& key) {
    BarApp result = app("system-item:" + key, "Wi-Fi");
    result.systemItem = SystemItem{key, 6, key, "Wi-Fi", key, "WiFi"};
    result.icon.kind = Image::Kind::symbol;
    result.icon.name = key;
    return result;
}

Image picture(double width) {
    return Image::fromBitmap(std::make_shared<const Bitmap>(int(width * 2), 48), {width, 24});
}

RowEntry withPicture(BarApp owner, int index, double width) {
    return RowEntry{std::move(owner), index, picture(width), 0};
}

RowEntry withoutPicture(BarApp owner) {
    return RowEntry{std::move(owner), 0, std::nullopt, 0};
}

struct RowPanelTest : ::testing::Test {
    const ScreenRect screen{0, 0, 1512, 982};
    const ScreenRect toggle{1470, 958, 30, 24};  // the toggle's window, right edge at 1500

    sim::SimPanelHost host;
    FakeEventMonitors monitors;
    FakeTextMetrics text;
    FakeImages images;
    FakeLocalization localization;
    std::shared_ptr<RowPanel> row = RowPanel::create({host, monitors, text, images, localization});

    void show(std::vector<RowEntry> entries) { row->show(std::move(entries), screen, toggle); }
    const PanelDescription& shown() const { return *host.description(); }
    std::vector<const PanelButton*> items() const {
        std::vector<const PanelButton*> result;
        for (const PanelButton& button : shown().buttons) {
            if (button.isItem())
                result.push_back(&button);
        }
        return result;
    }
    const PanelButton& control(PanelAction action) const {
        return *std::find_if(shown().buttons.begin(), shown().buttons.end(),
                             [action](const PanelButton& b) { return b.action == action; });
    }
};

TEST_F(RowPanelTest, WithoutEntriesShowsOnlyTheControls) {
    show({});
    const PanelDescription& panel = shown();
    EXPECT_EQ(panel.frame.width, 88);
    EXPECT_EQ(panel.frame.height, 30);
    EXPECT_FALSE(panel.separator.has_value());
    ASSERT_EQ(panel.buttons.size(), 3u);

    const SymbolConfiguration symbol13{13, SymbolWeight::regular};
    struct Expected {
        double x;
        const char* symbol;
        const char* title;
        PanelAction action;
    };
    const Expected expected[] = {
        {8, "eye", "Show everything", PanelAction::showAllTapped},
        {32, "gearshape", "Settings…", PanelAction::settingsTapped},
        {56, "power", "Tuckly beenden", PanelAction::quitTapped},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const PanelButton& button = panel.buttons[i];
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(button.frame, (PanelRect{expected[i].x, 4, 22, 22}));
        ASSERT_TRUE(button.image.has_value());
        EXPECT_EQ(button.image->name, expected[i].symbol);
        EXPECT_EQ(button.image->accessibilityDescription, expected[i].title);
        EXPECT_EQ(button.image->symbolConfiguration, symbol13);
        EXPECT_EQ(button.imageScaling, ImageScaling::none);
        EXPECT_EQ(button.contentTint, Color::label);
        EXPECT_FALSE(button.bordered);
        EXPECT_EQ(button.toolTip, expected[i].title);
        EXPECT_EQ(button.action, expected[i].action);
        EXPECT_FALSE(button.attributedTitle.has_value());
    }
}

TEST_F(RowPanelTest, DescribesThePanelItself) {
    show({withPicture(app("a", "A"), 0, 24)});
    const PanelDescription& panel = shown();
    EXPECT_EQ(panel.styleMask, 128u);
    EXPECT_EQ(panel.backing, 2);
    EXPECT_FALSE(panel.defer);
    EXPECT_EQ(panel.level, 26);
    EXPECT_FALSE(panel.opaque);
    EXPECT_EQ(panel.backgroundColor, Color::clear);
    EXPECT_TRUE(panel.hasShadow);
    EXPECT_FALSE(panel.releasedWhenClosed);
    EXPECT_EQ(panel.collectionBehavior, 337u);
    EXPECT_FALSE(panel.canBecomeKeyWindow);
    EXPECT_EQ(panel.contentView, (VisualEffectView{{0, 0, 121, 30}, 5, 0, 1, 10, true}));
    EXPECT_EQ(panel.separator, (PanelBox{{83, 7, 1, 16}, 2}));
}

TEST_F(RowPanelTest, OnePictureMakesThePanel121Wide) {
    const RowEntry entry = withPicture(app("com.example.a", "Alpha"), 3, 24);
    show({entry});
    EXPECT_EQ(shown().frame.width, 121);
    ASSERT_EQ(items().size(), 1u);
    const PanelButton& button = *items()[0];
    EXPECT_EQ(button.frame, (PanelRect{89, 0, 24, 30}));
    EXPECT_EQ(button.image, entry.image);
    EXPECT_EQ(button.imageScaling, ImageScaling::none);
    EXPECT_FALSE(button.contentTint.has_value());
    EXPECT_FALSE(button.attributedTitle.has_value());
    EXPECT_FALSE(button.bordered);
    EXPECT_EQ(button.bezelStyle, BezelStyle::regularSquare);
    EXPECT_EQ(button.toolTip, "Alpha");
    EXPECT_EQ(button.tag, 0);
}

TEST_F(RowPanelTest, CellsSitSideBySideTwoPointsApart) {
    // A 24-point picture, a 30-point picture and a system item without a picture (22).
    show({withPicture(app("a", "A"), 0, 24), withPicture(app("b", "B"), 1, 30),
          withoutPicture(systemItem("wifi"))});
    EXPECT_EQ(shown().frame.width, 177);
    const auto buttons = items();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->frame, (PanelRect{89, 0, 24, 30}));
    EXPECT_EQ(buttons[1]->frame, (PanelRect{115, 0, 30, 30}));
    EXPECT_EQ(buttons[2]->frame, (PanelRect{147, 4, 22, 22}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buttons[std::size_t(i)]->tag, i);

    // The system item draws its symbol like the controls.
    ASSERT_TRUE(buttons[2]->image.has_value());
    EXPECT_EQ(buttons[2]->image->name, "wifi");
    EXPECT_EQ(buttons[2]->image->symbolConfiguration,
              (SymbolConfiguration{13, SymbolWeight::regular}));
    EXPECT_EQ(buttons[2]->contentTint, Color::label);
    EXPECT_EQ(buttons[2]->imageScaling, ImageScaling::none);
    EXPECT_EQ(buttons[2]->toolTip, "Wi-Fi");
}

TEST_F(RowPanelTest, AnAppWithoutPictureShowsItsName) {
    // "Notes" measures 30.5 points: the cell is 31 + 12 wide.
    show({withoutPicture(app("com.example.notes", "Notes"))});
    EXPECT_EQ(text.lastPointSize, 11);
    const PanelButton& button = *items().at(0);
    EXPECT_EQ(button.frame, (PanelRect{89, 4, 43, 22}));
    EXPECT_FALSE(button.image.has_value());
    EXPECT_EQ(button.attributedTitle, (AttributedTitle{"Notes", 11, Color::label}));
    EXPECT_EQ(button.toolTip, "Notes");
    EXPECT_EQ(shown().frame.width, 97 + 43);
}

TEST_F(RowPanelTest, APictureWinsOverTheSystemItemsSymbol) {
    show({withPicture(systemItem("wifi"), 0, 26)});
    const PanelButton& button = *items().at(0);
    EXPECT_EQ(button.frame, (PanelRect{89, 0, 26, 30}));
    EXPECT_EQ(button.image->kind, Image::Kind::bitmap);
    EXPECT_FALSE(button.contentTint.has_value());
}

TEST_F(RowPanelTest, AllShownOffersBackToHiding) {
    row->allShown = true;
    show({});
    const PanelButton& first = shown().buttons.at(0);
    EXPECT_EQ(first.image->name, "eye.slash");
    EXPECT_EQ(first.toolTip, "Back to hiding");
}

TEST_F(RowPanelTest, AnUnknownSymbolLeavesTheButtonWithoutImage) {
    images.known.erase("gearshape");
    show({});
    const PanelButton& settings = control(PanelAction::settingsTapped);
    EXPECT_FALSE(settings.image.has_value());
    EXPECT_EQ(settings.toolTip, "Settings…");
}

TEST(PlaceRow, HangsUnderTheAnchorInsideTheScreen) {
    struct Case {
        const char* name;
        ScreenRect screen;
        double anchorMaxX;
        double width;
        double x;
    };
    const ScreenRect main{0, 0, 1512, 982};
    const Case cases[] = {
        {"right edge under the toggle", main, 1500, 177, 1323},
        {"pulled in from the right", main, 1510, 177, 1327},
        {"pulled in from the left", main, 100, 177, 8},
        {"wider than the screen: the right inset wins", {0, 0, 150, 900}, 140, 177, -35},
        {"on a second screen", {1512, -200, 1920, 1080}, 1600, 177, 1520},
        {"right clamp on a second screen", {1512, -200, 1920, 1080}, 3432, 177, 3247},
    };
    for (const Case& c : cases) {
        const ScreenRect anchor{c.anchorMaxX - 30, 958, 30, 24};
        EXPECT_EQ(placeRow(c.width, c.screen, anchor), (ScreenRect{c.x, 926, c.width, 30}))
            << c.name;
    }
}

TEST_F(RowPanelTest, ShowPlacesThePanelAndWatchesForOutsideClicks) {
    show({withPicture(app("a", "A"), 0, 24), withPicture(app("b", "B"), 1, 30),
          withoutPicture(systemItem("wifi"))});
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(shown().frame, (ScreenRect{1323, 926, 177, 30}));
    EXPECT_EQ(row->entries().size(), 3u);
    ASSERT_EQ(monitors.installed.size(), 1u);
    EXPECT_EQ(monitors.installed[0]->mask, 10u);
    EXPECT_TRUE(row->hasOutsideMonitor());
}

TEST_F(RowPanelTest, AClickInAnotherAppClosesTheRowWithoutCallbacks) {
    int callbacks = 0;
    row->onShowAll = row->onSettings = row->onQuit = [&] { ++callbacks; };
    row->onPick = [&](const BarApp&, int) { ++callbacks; };
    show({withPicture(app("a", "A"), 0, 24)});

    monitors.deliver(EventType::mouseMoved);  // not in the mask
    EXPECT_TRUE(row->isVisible());
    monitors.deliver(EventType::rightMouseDown);
    EXPECT_FALSE(row->isVisible());
    EXPECT_FALSE(row->hasOutsideMonitor());
    EXPECT_EQ(monitors.liveCount(), 0);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(RowPanelTest, ShowingAgainReplacesTheMonitor) {
    show({withPicture(app("a", "A"), 0, 24)});
    show({withPicture(app("b", "B"), 0, 30)});
    ASSERT_EQ(monitors.installed.size(), 2u);
    EXPECT_TRUE(monitors.installed[0]->removed);
    EXPECT_FALSE(monitors.installed[1]->removed);
    EXPECT_EQ(host.showCount(), 2);
    EXPECT_EQ(row->entries().at(0).app.bundleID, "b");

    row->dismiss();
    EXPECT_EQ(monitors.liveCount(), 0);
}

// A global monitor outlives its token until removed: the panel's end removes its own.
TEST_F(RowPanelTest, APanelThatGoesAwayRemovesItsOutsideClickMonitor) {
    show({withPicture(app("a", "A"), 0, 24)});
    ASSERT_EQ(monitors.liveCount(), 1);
    row.reset();
    EXPECT_EQ(monitors.liveCount(), 0);
    monitors.deliver(EventType::leftMouseDown);  // reaches no handler of the gone panel
}

TEST_F(RowPanelTest, DismissIsSafeWhenHidden) {
    row->dismiss();
    EXPECT_FALSE(row->isVisible());
    show({});
    row->dismiss();
    row->dismiss();
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(monitors.liveCount(), 0);
}

TEST_F(RowPanelTest, ControlButtonsCloseTheRowBeforeTheirCallback) {
    std::vector<std::string> calls;
    auto record = [&](std::string name) {
        return [&, name] {
            EXPECT_FALSE(row->isVisible()) << name;
            EXPECT_FALSE(row->hasOutsideMonitor()) << name;
            calls.push_back(name);
        };
    };
    row->onShowAll = record("showAll");
    row->onSettings = record("settings");
    row->onQuit = record("quit");

    for (PanelAction action :
         {PanelAction::showAllTapped, PanelAction::settingsTapped, PanelAction::quitTapped}) {
        show({withPicture(app("a", "A"), 0, 24)});
        EXPECT_TRUE(host.clickControl(action));
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"showAll", "settings", "quit"}));
    EXPECT_EQ(monitors.liveCount(), 0);
}

TEST_F(RowPanelTest, PickedReportsTheEntrysAppAndIndex) {
    std::vector<std::pair<std::string, int>> picks;
    row->onPick = [&](const BarApp& picked, int index) {
        EXPECT_FALSE(row->isVisible());
        picks.emplace_back(picked.bundleID, index);
        // Opening the row again from the callback replaces the entries being reported.
        show({withPicture(app("other", "Other"), 9, 24)});
    };
    show({withPicture(app("a", "A"), 0, 24), withPicture(app("a", "A"), 2, 24),
          withoutPicture(app("b", "B"))});

    EXPECT_TRUE(host.clickItem(1));
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], (std::pair<std::string, int>{"a", 2}));
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(monitors.liveCount(), 1);
}

TEST_F(RowPanelTest, PickedIgnoresTagsThatIndexNoEntry) {
    int picks = 0;
    row->onPick = [&](const BarApp&, int) { ++picks; };
    show({withPicture(app("a", "A"), 0, 24), withPicture(app("b", "B"), 0, 24)});
    for (int tag : {-1, 2, 1000}) {
        row->picked(tag);
        EXPECT_TRUE(row->isVisible()) << tag;
    }
    EXPECT_EQ(picks, 0);
    EXPECT_TRUE(row->hasOutsideMonitor());
    row->picked(1);
    EXPECT_EQ(picks, 1);
}

// Opened from the keyboard, the row takes the keys and shows a search field before the items;
// what the search leaves is laid out from there, in the search's order.
TEST_F(RowPanelTest, OpenedFromTheKeyboardTheRowTakesTheKeysAndFilters) {
    row->show({withoutPicture(app("d", "Dropbox")), withPicture(app("b", "Boxer"), 0, 24),
               withoutPicture(app("t", "Toolbox"))},
              screen, toggle, RowOpening::keyboard);
    EXPECT_TRUE(shown().becomesKey);
    EXPECT_TRUE(shown().canBecomeKeyWindow);
    EXPECT_TRUE(host.isKey());
    ASSERT_TRUE(shown().searchField.has_value());
    EXPECT_EQ(shown().searchField->frame, (PanelRect{89, 4, 120, 22}));
    EXPECT_EQ(shown().searchField->accessibilityLabel, "Search hidden items");
    EXPECT_EQ(shown().accessibilityLabel, "Hidden items, 3 shown");
    EXPECT_EQ(items().size(), 3u);
    EXPECT_EQ(items()[0]->frame.x, 215);

    EXPECT_TRUE(host.typeText("b"));
    EXPECT_TRUE(host.typeText("o"));
    EXPECT_TRUE(host.typeText("x"));
    EXPECT_EQ(shown().searchField->text, "box");
    ASSERT_EQ(items().size(), 3u);
    // Boxer starts with the search; Dropbox and Toolbox hold it inside, in row order.
    EXPECT_EQ(items()[0]->tag, 1);
    EXPECT_EQ(items()[1]->tag, 0);
    EXPECT_EQ(items()[2]->tag, 2);
    EXPECT_EQ(items()[0]->frame.x, 215);
    EXPECT_EQ(items()[1]->frame.x, 215 + 24 + 2);
    EXPECT_EQ(shown().frame.width, 215 + 24 + 2 * (std::ceil(6.1 * 7) + 12) + 4 + 8);
    EXPECT_EQ(host.showCount(), 1);  // updated in place, the key kept
    EXPECT_TRUE(host.isKey());

    EXPECT_TRUE(host.pressKey(sim::TypedKey::right));
    EXPECT_TRUE(items()[0]->highlighted);
    EXPECT_EQ(items()[0]->backgroundColor, Color::selectedContentBackground);
    EXPECT_FALSE(items()[1]->highlighted);
    EXPECT_EQ(items()[1]->backgroundColor, std::nullopt);

    EXPECT_TRUE(host.typeText("q"));  // nothing left
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(shown().accessibilityLabel, "Hidden items, 0 shown");
    EXPECT_EQ(shown().frame.width, 89 + 120 + 8);
}

TEST_F(RowPanelTest, ReturnAndSpacePickAsAClickAndEscapeClearsThenCloses) {
    std::vector<std::pair<std::string, int>> picks;
    row->onPick = [&](const BarApp& picked, int index) {
        EXPECT_FALSE(row->isVisible());
        picks.emplace_back(picked.bundleID, index);
    };
    const std::vector<RowEntry> entries{withPicture(app("a", "Alpha"), 3, 24),
                                        withoutPicture(app("b", "Beta"))};
    const auto open = [&] { row->show(entries, screen, toggle, RowOpening::keyboard); };

    open();
    host.typeText("b");
    host.pressKey(sim::TypedKey::enter);  // the one match left
    open();
    host.pressKey(sim::TypedKey::right);
    host.pressKey(sim::TypedKey::space);  // the highlighted one
    EXPECT_EQ(picks, (std::vector<std::pair<std::string, int>>{{"b", 0}, {"a", 3}}));
    EXPECT_EQ(monitors.liveCount(), 0);

    open();
    host.typeText("zz");
    host.pressKey(sim::TypedKey::escape);
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(shown().searchField->text, "");
    EXPECT_EQ(items().size(), 2u);
    host.pressKey(sim::TypedKey::escape);
    EXPECT_FALSE(row->isVisible());
    EXPECT_FALSE(host.isKey());
    EXPECT_EQ(monitors.liveCount(), 0);
    EXPECT_EQ(picks.size(), 2u);
}

// Tab leaves the search field for the control buttons and the items, in their order, and
// comes back round; Space presses the focused button.
TEST_F(RowPanelTest, TabReachesTheControls) {
    int settings = 0;
    row->onSettings = [&] { ++settings; };
    row->show({withoutPicture(app("a", "Alpha"))}, screen, toggle, RowOpening::keyboard);
    EXPECT_EQ(host.focusedButton(), std::nullopt);
    std::vector<PanelAction> reached;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(host.pressKey(sim::TypedKey::tab));
        ASSERT_TRUE(host.focusedButton().has_value());
        reached.push_back(shown().buttons[*host.focusedButton()].action);
    }
    EXPECT_EQ(reached,
              (std::vector<PanelAction>{PanelAction::showAllTapped, PanelAction::settingsTapped,
                                        PanelAction::quitTapped, PanelAction::picked}));
    EXPECT_FALSE(host.typeText("a"));  // a button takes no text
    ASSERT_TRUE(host.pressKey(sim::TypedKey::tab));
    EXPECT_EQ(host.focusedButton(), std::nullopt);  // back in the field
    host.pressKey(sim::TypedKey::tab);
    host.pressKey(sim::TypedKey::tab);
    host.pressKey(sim::TypedKey::space);
    EXPECT_EQ(settings, 1);
    EXPECT_FALSE(row->isVisible());
}

// Opened by the pointer, the row leaves the keys where they are: no field, nothing typed
// reaches it.
TEST_F(RowPanelTest, OpenedByThePointerTheRowTakesNoKeys) {
    show({withoutPicture(app("a", "Alpha"))});
    EXPECT_FALSE(shown().becomesKey);
    EXPECT_FALSE(shown().canBecomeKeyWindow);
    EXPECT_FALSE(shown().searchField.has_value());
    EXPECT_FALSE(host.isKey());
    EXPECT_FALSE(host.typeText("a"));
    EXPECT_FALSE(host.pressKey(sim::TypedKey::escape));
    EXPECT_TRUE(row->isVisible());
}

// VoiceOver hears each item by its app, with its place when the app has several items.
TEST_F(RowPanelTest, ItemLabelsNameTheAppAndThePlaceAmongItsItems) {
    show({withPicture(app("a", "Alpha"), 0, 24), withoutPicture(app("b", "Beta")),
          withPicture(app("a", "Alpha"), 1, 24)});
    ASSERT_EQ(items().size(), 3u);
    EXPECT_EQ(items()[0]->accessibilityLabel, "Alpha, item 1 of 2");
    EXPECT_EQ(items()[1]->accessibilityLabel, "Beta");
    EXPECT_EQ(items()[2]->accessibilityLabel, "Alpha, item 2 of 2");
    EXPECT_EQ(shown().accessibilityLabel, "Hidden items, 3 shown");
}

TEST_F(RowPanelTest, CallbacksAndMonitorsHoldThePanelWeakly) {
    show({withPicture(app("a", "A"), 0, 24)});
    std::weak_ptr<RowPanel> weak = row;
    row.reset();
    EXPECT_TRUE(weak.expired());
    // Neither the monitor nor a button click reaches the destroyed panel.
    monitors.deliver(EventType::leftMouseDown);
    EXPECT_TRUE(host.clickItem(0));
    EXPECT_TRUE(host.isVisible());
}

}  // namespace
}  // namespace tuckly
