#include "app/window_presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/sim_app_fixture.h"
#include "sim/windows/sim_windows.h"

namespace tuckly {
namespace {

using test::kAlpha;

class WindowPresenterTest : public test::SimAppTest {
  protected:
    // Launches as the app does, with "didShowWelcome" stored or not.
    void launchWith(bool welcomeShownBefore, sim::DesktopConfig config = test::testDesktop()) {
        if (welcomeShownBefore)
            config.defaults[settings_key::kDidShowWelcome] = true;
        boot(config);
        observation_ = platform().notificationCenter.addObserver(
            kSettingsDidChange, [this](const void*) { ++notifications; });
        launch();
    }

    sim::SimWindows& windows() { return *machine().windows(); }
    WindowPresenter& presenter() { return *delegate().windows(); }
    AppDelegate& delegate() { return *appDelegate(); }

    const sim::SimWindow* windowTitled(const std::string& title) {
        for (const auto& window : windows().windows()) {
            if (window->title() == title)
                return window.get();
        }
        return nullptr;
    }
    std::size_t activations() { return machine().desktop().activations().size(); }
    bool storedWelcomeFlag() {
        const auto domain = machine().storedDefaults();
        const auto entry = domain.find(settings_key::kDidShowWelcome);
        return entry != domain.end() && entry->second == PropertyValue(true);
    }

    int notifications = 0;

  private:
    std::unique_ptr<ObservationToken> observation_;
};

TEST_F(WindowPresenterTest, FirstLaunchShowsTheWelcomeWindowAndRecordsIt) {
    launchWith(/*welcomeShownBefore=*/false);
    const sim::SimWindow* welcome = windowTitled("Welcome to Tuckly");
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_EQ(windows().keyWindow(), welcome);
    EXPECT_NE(dynamic_cast<const WelcomeContent*>(welcome->contentView().get()), nullptr);
    EXPECT_TRUE(storedWelcomeFlag());
    EXPECT_EQ(notifications, 0);
}

TEST_F(WindowPresenterTest, LaterLaunchesShowNoWindow) {
    launchWith(/*welcomeShownBefore=*/true);
    EXPECT_TRUE(windows().windows().empty());
}

TEST_F(WindowPresenterTest, SettingsIsOneTitledClosableCentredWindowMadeOnce) {
    launchWith(true);
    const std::size_t before = activations();
    presenter().showSettings();
    presenter().showSettings();

    ASSERT_EQ(windows().windows().size(), 1u);
    const sim::SimWindow& window = *windows().windows().front();
    EXPECT_EQ(window.title(), "Tuckly Settings");
    EXPECT_EQ(window.styleMask(), 3u);
    EXPECT_FALSE(window.releasedWhenClosed());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(activations(), before + 2) << "activated on every show";
    // 480 x 560 of content below the title bar, centred on the 1512-point display.
    EXPECT_DOUBLE_EQ(window.frame().width, 480);
    EXPECT_DOUBLE_EQ(window.frame().height, 560 + sim::SimWindow::kTitleBarHeight);
    EXPECT_DOUBLE_EQ(window.frame().x, (1512 - 480) / 2);
    EXPECT_EQ(presenter().settingsWindow().get(), &window);
}

TEST_F(WindowPresenterTest, AClosedWindowComesBackWithTheStateItHad) {
    launchWith(true);
    presenter().showSettings();
    const auto window = presenter().settingsWindow();
    const auto view = presenter().settingsView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->autoHide(), 10);

    ASSERT_FALSE(windows().clickCloseButton(*windows().windows().front()));
    EXPECT_FALSE(window->isVisible());
    platform().userDefaults.setInteger(30, settings_key::kAutoHideSeconds);

    presenter().showSettings();
    EXPECT_EQ(presenter().settingsWindow(), window);
    EXPECT_EQ(presenter().settingsView(), view);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view->autoHide(), 10) << "the initial values are not read again";
}

TEST_F(WindowPresenterTest, ShowingWelcomeAgainRewritesTheFlagWithoutNotifying) {
    launchWith(true);
    platform().userDefaults.removeObject(settings_key::kDidShowWelcome);
    controller().onShowWelcome();
    controller().onShowWelcome();
    EXPECT_EQ(windows().windows().size(), 1u);
    EXPECT_TRUE(storedWelcomeFlag());
    EXPECT_EQ(notifications, 0);
}

TEST_F(WindowPresenterTest, TheMenuOpensSettingsAndItsUninstallButtonAsksFirst) {
    launchWith(true, [] {
        auto config = test::testDesktop();
        config.defaults[settings_key::kItemModes] = test::modesEntry({{kAlpha, ItemMode::always}});
        config.defaults[settings_key::kHideOnLaunch] = false;
        return config;
    }());
    controller().onShowSettings();
    const auto view = presenter().settingsView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(presenter().settingsWindow()->isVisible());

    // Cancel at the confirmation: nothing changes.
    ASSERT_FALSE(machine().answerAlert("Cancel"));
    const auto storedBefore = machine().storedDefaults();
    view->uninstallTapped();
    ASSERT_EQ(alertMessages(), std::vector<std::string>{"Uninstall Tuckly?"});
    EXPECT_EQ(machine().storedDefaults(), storedBefore);
    EXPECT_TRUE(machine().processLauncher().processes().empty());
}

}  // namespace
}  // namespace tuckly
