// The restricted menu-bar mode as an app reaches it: the private framework through the
// ObjcRuntime port, and what its assertions do to the menu bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "sim/ports/sim_objc_runtime.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

using testing::kTucklyID;

std::vector<int> allCodesExcept(std::initializer_list<int> hidden) {
    std::vector<int> codes;
    for (int code = 0; code <= 255; ++code) {
        if (std::find(hidden.begin(), hidden.end(), code) == hidden.end())
            codes.push_back(code);
    }
    return codes;
}

// The answers an activation got, and on which thread.
struct Answer {
    int calls = 0;
    std::optional<std::string> error;
    bool onMainThread = true;
};

class RestrictedModeTest : public ::testing::Test {
  protected:
    explicit RestrictedModeTest(DesktopConfig config = testing::testDesktop())
        : machine(loop, std::move(config), folder.path()) {}

    void launch() {
        app = &machine.launchApp();
        toggle = app->platform().statusBar.statusItemWithLength(StatusBar::kSquareItemLength);
    }

    ObjcRuntime& runtime() { return app->platform().objcRuntime; }

    void loadFramework() {
        ASSERT_TRUE(runtime().openLibrary(kMenuBarClientCorePath));
        assertionClass = runtime().classFromString(kAssertionClassName);
        configurationClass = runtime().classFromString(kConfigurationClassName);
        ASSERT_TRUE(assertionClass && configurationClass);
    }

    // Activates a new assertion; the returned answer fills in when the system replies.
    ObjcObjectRef activate(std::vector<int> codes, std::vector<std::string> ids,
                           std::shared_ptr<Answer> answer) {
        auto configuration = runtime().makeAssessmentConfiguration(configurationClass, codes, ids);
        EXPECT_TRUE(configuration);
        auto assertion = runtime().allocInit(assertionClass);
        runtime().activateWithConfiguration(assertion, configuration,
                                            [this, answer](std::optional<std::string> error) {
                                                ++answer->calls;
                                                answer->error = std::move(error);
                                                answer->onMainThread = loop.isMainThread();
                                            });
        return assertion;
    }

    ObjcObjectRef activateAndWait(std::vector<int> codes, std::vector<std::string> ids) {
        auto answer = std::make_shared<Answer>();
        auto assertion = activate(std::move(codes), std::move(ids), answer);
        loop.advance(seconds(1));
        EXPECT_EQ(answer->calls, 1);
        EXPECT_FALSE(answer->error);
        return assertion;
    }

    std::vector<std::string> keysOnBar() {
        std::vector<std::string> keys;
        for (const auto& item : machine.menuBarItems())
            keys.push_back(item.key);
        return keys;
    }

    const std::vector<std::string> everything = {
        kTucklyID,        "process:bare",    "com.maker.gamma",     "com.maker.beta",
        "com.maker.beta", "com.maker.alpha", "system-item:battery", "system-item:wifi",
        "clock"};

    ScratchFolder folder;
    MockRunLoop loop;
    Machine machine;
    AppProcess* app = nullptr;
    std::unique_ptr<StatusItem> toggle;
    ObjcClassRef assertionClass;
    ObjcClassRef configurationClass;
};

TEST_F(RestrictedModeTest, ActivationAnswersLaterOffTheMainThreadAndOnlyThenRestricts) {
    launch();
    loadFramework();
    auto answer = std::make_shared<Answer>();
    activate(allCodesExcept({0}), {"com.maker.alpha", kTucklyID}, answer);

    loop.runUntilIdle();
    EXPECT_EQ(answer->calls, 0);
    EXPECT_FALSE(machine.restriction().active);
    EXPECT_EQ(keysOnBar(), everything);

    loop.advance(seconds(0.05));  // the default activation delay
    EXPECT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->error);
    EXPECT_FALSE(answer->onMainThread);
    const RestrictionStatus status = machine.restriction();
    EXPECT_TRUE(status.available);
    EXPECT_TRUE(status.active);
    ASSERT_TRUE(status.configuration);
    EXPECT_EQ(status.configuration->allowedBundleIdentifiers,
              (std::vector<std::string>{"com.maker.alpha", kTucklyID}));
    EXPECT_EQ(status.configuration->allowedSystemItems.size(), 255u);
}

TEST_F(RestrictedModeTest, OnlyAllowedAppsRunningFromApplicationsAndAllowedSystemItemsStay) {
    launch();
    loadFramework();
    struct Case {
        std::vector<int> codes;
        std::vector<std::string> ids;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Gamma is allowed but runs from ~/Applications; the bare process can never be
        // allowed, not even by its "process:" key; the battery's code 0 is left out.
        {allCodesExcept({0}),
         {"com.maker.alpha", "com.maker.gamma", "process:bare", kTucklyID},
         {kTucklyID, "com.maker.alpha", "system-item:wifi", "clock"}},
        // Both items of an allowed app stay; Wi-Fi's code 6 is left out.
        {allCodesExcept({6}),
         {"com.maker.beta", kTucklyID},
         {kTucklyID, "com.maker.beta", "com.maker.beta", "system-item:battery", "clock"}},
        // Nothing allowed: the clock alone remains.
        {{}, {}, {"clock"}},
    };
    for (const auto& c : cases) {
        auto assertion = activateAndWait(c.codes, c.ids);
        EXPECT_EQ(keysOnBar(), c.expected);
        runtime().invalidate(assertion);
        EXPECT_EQ(keysOnBar(), everything) << "invalidating brings everything back";
    }
}

TEST_F(RestrictedModeTest, RemainingItemsCloseUpAndHiddenOnesArePushedAboveTheBar) {
    launch();
    loadFramework();
    activateAndWait({6}, {"com.maker.alpha", kTucklyID});

    const auto layout = machine.menuBarLayout();
    std::vector<std::pair<std::string, double>> kept;
    for (const auto& item : layout) {
        if (item.onBar)
            kept.emplace_back(item.key, item.frame.x);
        else
            EXPECT_EQ(item.frame.y, kOffBarY) << item.key;
    }
    // Clock 900..1000, Wi-Fi 870, Alpha 850, the toggle 826: flush again.
    EXPECT_EQ(kept, (std::vector<std::pair<std::string, double>>{{kTucklyID, 826},
                                                                 {"com.maker.alpha", 850},
                                                                 {"system-item:wifi", 870},
                                                                 {"clock", 900}}));
}

TEST_F(RestrictedModeTest, TheAssertionActivatedLastDecidesWhileSeveralAreInForce) {
    launch();
    loadFramework();
    auto wide =
        activateAndWait(allCodesExcept({}), {"com.maker.alpha", "com.maker.beta", kTucklyID});
    auto narrow = activateAndWait({}, {kTucklyID});
    EXPECT_EQ(keysOnBar(), (std::vector<std::string>{kTucklyID, "clock"}));

    runtime().invalidate(narrow);  // the earlier one is still in force
    EXPECT_EQ(keysOnBar(), (std::vector<std::string>{kTucklyID, "com.maker.beta", "com.maker.beta",
                                                     "com.maker.alpha", "system-item:battery",
                                                     "system-item:wifi", "clock"}));
    runtime().invalidate(wide);
    EXPECT_FALSE(machine.restriction().active);
    EXPECT_EQ(keysOnBar(), everything);
}

TEST_F(RestrictedModeTest, RefusedActivationReportsAnErrorAndLeavesTheAssertionInForce) {
    launch();
    loadFramework();
    activateAndWait(allCodesExcept({}), {"com.maker.alpha", kTucklyID});
    const auto before = keysOnBar();

    FaultConfig faults = machine.faults();
    faults.activationRefused = true;
    machine.setFaults(faults);
    auto answer = std::make_shared<Answer>();
    activate({}, {}, answer);
    loop.advance(seconds(1));

    EXPECT_EQ(answer->calls, 1);
    ASSERT_TRUE(answer->error);
    EXPECT_FALSE(answer->error->empty());
    EXPECT_EQ(keysOnBar(), before);
    EXPECT_EQ(machine.restriction().configuration->allowedBundleIdentifiers,
              (std::vector<std::string>{"com.maker.alpha", kTucklyID}));
}

TEST_F(RestrictedModeTest, AnAssertionEndedBeforeTheSystemAnswersNeverComesIntoForce) {
    launch();
    loadFramework();
    auto answer = std::make_shared<Answer>();
    auto assertion = activate({}, {}, answer);
    runtime().invalidate(assertion);
    loop.advance(seconds(1));
    EXPECT_EQ(answer->calls, 1);
    EXPECT_TRUE(answer->error);
    EXPECT_FALSE(machine.restriction().active);
    EXPECT_EQ(keysOnBar(), everything);
}

TEST_F(RestrictedModeTest, ActivationDelayIsASwitch) {
    launch();
    loadFramework();
    FaultConfig faults = machine.faults();
    faults.activationDelaySeconds = 2;
    machine.setFaults(faults);
    auto answer = std::make_shared<Answer>();
    activate({}, {}, answer);
    loop.advance(seconds(1.9));
    EXPECT_EQ(answer->calls, 0);
    loop.advance(seconds(0.2));
    EXPECT_EQ(answer->calls, 1);
    EXPECT_TRUE(machine.restriction().active);
}

TEST_F(RestrictedModeTest, FrameworkAvailabilityFollowsTheFaultAtLoadTime) {
    struct Case {
        RestrictionAvailability availability;
        bool opens;
        bool assertionClass;
        bool answersActivate;
    };
    const std::vector<Case> cases = {
        {RestrictionAvailability::available, true, true, true},
        {RestrictionAvailability::missingLibrary, false, false, false},
        {RestrictionAvailability::missingClass, true, false, false},
        {RestrictionAvailability::missingSelector, true, true, false},
    };
    for (const auto& c : cases) {
        FaultConfig faults;
        faults.restriction = c.availability;
        machine.setFaults(faults);
        launch();
        ObjcRuntime& rt = runtime();
        EXPECT_FALSE(rt.classFromString(kAssertionClassName)) << "no class before the image loads";
        EXPECT_EQ(rt.openLibrary(kMenuBarClientCorePath), c.opens);
        auto assertion = rt.classFromString(kAssertionClassName);
        auto configuration = rt.classFromString(kConfigurationClassName);
        EXPECT_EQ(assertion != nullptr, c.assertionClass);
        EXPECT_EQ(configuration != nullptr, c.opens);
        if (assertion) {
            EXPECT_TRUE(rt.isSubclassOfNSObject(assertion));
            EXPECT_TRUE(rt.instancesRespondToSelector(assertion, "invalidate"));
            EXPECT_EQ(rt.instancesRespondToSelector(assertion,
                                                    "activateWithConfiguration:completionHandler:"),
                      c.answersActivate);
        }
        if (configuration) {
            EXPECT_TRUE(rt.isSubclassOfNSObject(configuration));
            EXPECT_TRUE(rt.instancesRespondToSelector(
                configuration, "initWithAllowedSystemItems:allowedBundleIdentifiers:"));
        }
        EXPECT_EQ(machine.restriction().available,
                  c.availability == RestrictionAvailability::available);
        toggle.reset();
        machine.endApp();
    }
}

TEST_F(RestrictedModeTest, OnlyTheFrameworkPathOpens) {
    launch();
    EXPECT_FALSE(runtime().openLibrary("/usr/lib/libSystem.B.dylib"));
    EXPECT_FALSE(runtime().openLibrary(std::string(kMenuBarClientCorePath) + "x"));
}

TEST_F(RestrictedModeTest, FailingConfigurationYieldsNothing) {
    launch();
    loadFramework();
    FaultConfig faults;
    faults.configurationFails = true;
    machine.setFaults(faults);
    EXPECT_FALSE(runtime().makeAssessmentConfiguration(configurationClass, {1}, {"a"}));
    EXPECT_FALSE(runtime().makeAssessmentConfiguration(assertionClass, {1}, {"a"}));
}

TEST_F(RestrictedModeTest, AProcessThatEndsWithoutInvalidatingHasItsAssertionsEnded) {
    launch();
    loadFramework();
    activateAndWait({}, {kTucklyID});
    // A second request still waiting for its answer when the process goes.
    auto late = std::make_shared<Answer>();
    activate({}, {}, late);
    EXPECT_TRUE(machine.restriction().active);

    toggle.reset();
    machine.endApp();
    loop.advance(seconds(1));
    EXPECT_FALSE(machine.restriction().active);
    EXPECT_EQ(late->calls, 0) << "no answer reaches a process that is gone";
    EXPECT_EQ(keysOnBar(),
              (std::vector<std::string>{"process:bare", "com.maker.gamma", "com.maker.beta",
                                        "com.maker.beta", "com.maker.alpha", "system-item:battery",
                                        "system-item:wifi", "clock"}));
    const auto system = machine.desktop().log().messagesFrom(kSystemProcessName);
    ASSERT_EQ(system.size(), 1u);
    EXPECT_NE(system.front().find("2 menu bar assertion(s)"), std::string::npos);
}

TEST_F(RestrictedModeTest, OwnToggleIsTakenOffWhileTucklyRunsOutsideApplications) {
    machine.setBundlePath("/Users/ann/Downloads/Tuckly.app");
    launch();
    loadFramework();
    activateAndWait(allCodesExcept({}), {"com.maker.alpha", kTucklyID});
    EXPECT_EQ(keysOnBar(), (std::vector<std::string>{"com.maker.alpha", "system-item:battery",
                                                     "system-item:wifi", "clock"}));
}

}  // namespace
}  // namespace tuckly::sim
