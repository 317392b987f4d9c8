// The toggle: its configuration, its icon and the dispatch of its clicks, driven through the
// simulated status bar (which sets the current event and honours the action mask).

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using sim::MouseButton;
using test::kBeta;

constexpr const char* kHint = "Right-click: second row · ⌥-click: show everything · ⌃-click: menu";

class ToggleTest : public test::SimAppTest {
  protected:
    void SetUp() override {
        boot({{kBeta, ItemMode::toggled}});
        launch();
    }
    const sim::StatusButtonState& button() {
        toggle_ = machine().toggle();
        return *toggle_->button;
    }

  private:
    std::optional<sim::StatusItemState> toggle_;
};

TEST_F(ToggleTest, IsConfiguredAtConstruction) {
    const auto toggle = machine().toggle();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->length, -2);
    EXPECT_EQ(toggle->autosaveName, "Tuckly.toggle");
    ASSERT_TRUE(toggle->button);
    EXPECT_EQ(toggle->button->sendActionOnMask, 0x14u);
    EXPECT_EQ(toggle->button->accessibilityIdentifier, "Tuckly.arrow");
    EXPECT_EQ(toggle->button->accessibilityLabel, "Tuckly, items shown");
    EXPECT_FALSE(toggle->menu);
}

TEST_F(ToggleTest, IconDescribesWhatALeftClickWillDo) {
    ASSERT_TRUE(button().image);
    EXPECT_EQ(button().image->name, "ellipsis.rectangle.fill");
    EXPECT_TRUE(button().image->isTemplate);
    EXPECT_EQ(button().image->accessibilityDescription, "Hide items");
    EXPECT_EQ(button().toolTip, std::string("Hide items\n") + kHint);

    controller().hideItems();
    EXPECT_EQ(button().image->name, "ellipsis.rectangle");
    EXPECT_TRUE(button().image->isTemplate);
    EXPECT_EQ(button().toolTip, std::string("Show hidden items\n") + kHint);

    controller().showEverything();
    EXPECT_EQ(button().image->name, "ellipsis.rectangle.fill")
        << "everything shown looks like shown";
    EXPECT_EQ(button().toolTip, std::string("Hide items\n") + kHint);
}

enum class State { shown, hidden, everything };

struct ClickCase {
    const char* name;
    State from;
    MouseButton button;
    std::vector<std::string> modifiers;
    State to;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class ClickDispatchTest : public ToggleTest, public testing::WithParamInterface<ClickCase> {
  protected:
    void enter(State state) {
        if (state == State::hidden)
            controller().hideItems();
        else if (state == State::everything)
            controller().showEverything();
        settle();
    }
    State state() {
        EXPECT_FALSE(controller().showingAll() && controller().isHidden());
        if (controller().showingAll())
            return State::everything;
        return controller().isHidden() ? State::hidden : State::shown;
    }
};

TEST_P(ClickDispatchTest, LeadsToTheExpectedState) {
    const auto& c = GetParam();
    enter(c.from);
    const auto flags = sim::modifierFlagsFromNames(c.modifiers);
    ASSERT_TRUE(std::holds_alternative<std::uint64_t>(flags));

    click(c.button, std::get<std::uint64_t>(flags));
    EXPECT_EQ(state(), c.to);
    EXPECT_TRUE(machine().menus().empty());
    EXPECT_TRUE(machine().alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickDispatchTest,
    testing::Values(
        ClickCase{"LeftHidesWhenShown", State::shown, MouseButton::left, {}, State::hidden},
        ClickCase{"LeftShowsWhenHidden", State::hidden, MouseButton::left, {}, State::shown},
        ClickCase{"LeftHidesWhenEverythingShown",
                  State::everything,
                  MouseButton::left,
                  {},
                  State::hidden},
        ClickCase{"OptionShowsEverythingWhenShown",
                  State::shown,
                  MouseButton::left,
                  {"option"},
                  State::everything},
        ClickCase{"OptionShowsEverythingWhenHidden",
                  State::hidden,
                  MouseButton::left,
                  {"option"},
                  State::everything},
        ClickCase{"OptionGoesBackToHiding",
                  State::everything,
                  MouseButton::left,
                  {"option"},
                  State::hidden},
        ClickCase{"OptionRightIsAnOptionClick",
                  State::shown,
                  MouseButton::right,
                  {"option"},
                  State::everything},
        ClickCase{"CommandAndShiftChangeNothing",
                  State::shown,
                  MouseButton::left,
                  {"command", "shift"},
                  State::hidden},
        ClickCase{"RightInTheHiddenStateKeepsItAndOpensTheRow",
                  State::hidden,
                  MouseButton::right,
                  {},
                  State::hidden}),
    [](const testing::TestParamInfo<ClickCase>& param) { return param.param.name; });

TEST_F(ToggleTest, ControlClickOpensTheMenuEvenWithOptionHeld) {
    // From Shown, option alone would show everything; the menu's choice decides instead.
    ASSERT_FALSE(machine().chooseMenuItem("Hide Items"));
    click(MouseButton::left, modifier_flag::control | modifier_flag::option);
    EXPECT_TRUE(controller().isHidden());

    ASSERT_FALSE(machine().chooseMenuItem("Show Everything"));
    click(MouseButton::right, modifier_flag::control);
    EXPECT_TRUE(controller().showingAll());
    EXPECT_EQ(machine().menus().size(), 2u);
}

TEST_F(ToggleTest, RefusedHideByClickLeavesTheStateAsItWas) {
    controller().settings().setModes({});
    machine().answerAlert("OK");
    click();
    EXPECT_FALSE(controller().isHidden());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Nothing to hide yet"});
}

}  // namespace
}  // namespace tuckly
