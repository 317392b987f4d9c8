/*
 * Drives MenuBarRestriction against a simulated system and compares what its callers are told with
 * the assertions the system still holds. The usual path is activate(), then settle() so that the
 * system's answer can arrive, then a look at the completion results, isActive() and the machine's
 * own records. One test swaps simulated time for a real run loop to check which thread completions
 * run on. Two parameterised suites cover loading: one makes the framework missing through machine
 * faults, the other wraps the runtime and turns down a single check per run. A fault has to be set
 * before the activate() call it is meant to affect.
 */
#include "menubar/menu_bar_restriction.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "app/sim_app_fixture.h"
#include "sim/runloop/real_run_loop.h"

namespace tuckly {
namespace {

using sim::AssertionState;

// Records each completion and the thread it ran on.
struct Completions {
    // Both vectors grow by one per completion, so the same index in each describes the same
    // completion.
    std::vector<bool> results;
    std::vector<bool> onMainThread;
    // Dereferenced without a check when a completion runs, so it must be set before then;
    // completions() does that.
    sim::RunLoop* loop = nullptr;

    // The callback captures this, so the object must stay where it is and outlive each pending
    // answer. One object can hand out several callbacks; their results gather in a single list in
    // order of arrival, not of request.
    MenuBarRestriction::Completion callback() {
        return [this](bool hidden) {
            results.push_back(hidden);
            onMainThread.push_back(loop->isMainThread());
        };
    }
};

class MenuBarRestrictionTest : public test::SimAppTest {
  protected:
    // load() and completions() need the platform and loop of a running app, so the app starts
    // before each test body.
    void SetUp() override { boot(); }

    // The test owns the handle it gets, which lets it drop the restriction while an answer is
    // still pending.
    std::shared_ptr<MenuBarRestriction> load() {
        return MenuBarRestriction::create(platform().objcRuntime, platform().dispatch);
    }

    Completions completions() {
        Completions c;
        // Only the loop pointer is set here. A callback made at this point could capture the
        // address of the local object, so tests ask for callbacks on the object they have stored.
        c.loop = &loop();
        return c;
    }

    // Edits a copy of the current faults and writes it back, so faults set earlier stay in force
    // unless the change overwrites them.
    void setFault(auto change) {
        auto faults = machine().faults();
        change(faults);
        machine().setFaults(faults);
    }

    // The system's record of every assertion the app made, in order.
    std::vector<std::string> assertionStates() {
        // This is a snapshot: a record keeps its place while its state moves on. {"active",
        // "activating"} becomes {"invalidated", "active"} once a second request has replaced the
        // first.
        std::vector<std::string> states;
        for (const auto& record : machine().desktop().assessmentMode().assertions())
            states.push_back(name(record.state));
        return states;
    }
    static std::string name(AssertionState state) {
        switch (state) {
            case AssertionState::created:
                return "created";
            case AssertionState::activating:
                return "activating";
            case AssertionState::active:
                return "active";
            case AssertionState::refused:
                return "refused";
            case AssertionState::invalidated:
                return "invalidated";
        }
        // Reached only by a value outside the enumerators above. With no default case, compilers
        // that check enum switches can point out an enumerator added later.
        return "?";
    }
};

TEST_F(MenuBarRestrictionTest, AllowsEverySystemCodeThatIsNotHidden) {
    EXPECT_EQ(MenuBarRestriction::allowedSystemItems({}).size(), 256u);
    EXPECT_EQ(MenuBarRestriction::allowedSystemItems({}).front(), 0);
    EXPECT_EQ(MenuBarRestriction::allowedSystemItems({}).back(), 255);

    // Codes run from 0 to 255. Hiding 1 and 6 removes two of them, while -1 and 256 lie outside
    // the range and remove nothing, so 256 - 2 = 254 remain.
    const auto allowed = MenuBarRestriction::allowedSystemItems({1, 6, -1, 256});
    EXPECT_EQ(allowed.size(), 254u);
    EXPECT_TRUE(std::is_sorted(allowed.begin(), allowed.end()));
    EXPECT_EQ(std::count(allowed.begin(), allowed.end(), 1), 0);
    EXPECT_EQ(std::count(allowed.begin(), allowed.end(), 6), 0);
}

TEST_F(MenuBarRestrictionTest, ActivationHidesAsConfiguredAndAnswersOnTheMainThread) {
    auto restriction = load();
    ASSERT_TRUE(restriction->isAvailable());
    auto done = completions();

    // The identifiers are out of alphabetical order, so a sorted list would fail the order check
    // further down.
    restriction->activate({"b.app", "a.app"}, {6}, done.callback());
    EXPECT_TRUE(done.results.empty()) << "the system answers later";
    EXPECT_FALSE(restriction->isActive());

    settle();
    EXPECT_EQ(done.results, std::vector<bool>{true});
    EXPECT_EQ(done.onMainThread, std::vector<bool>{true});
    EXPECT_TRUE(restriction->isActive());

    const auto status = machine().restriction();
    // Stops the test here when no configuration is in force, because the next checks dereference
    // it.
    ASSERT_TRUE(status.configuration);
    EXPECT_EQ(status.configuration->allowedBundleIdentifiers,
              (std::vector<std::string>{"b.app", "a.app"}))
        << "the caller's order is kept";
    EXPECT_EQ(status.configuration->allowedSystemItems,
              MenuBarRestriction::allowedSystemItems({6}));
}

TEST_F(MenuBarRestrictionTest, ANewAssertionReplacesTheCurrentOneOnlyOnceItSucceeds) {
    auto restriction = load();
    auto done = completions();
    restriction->activate({"a"}, {}, done.callback());
    settle();

    // The first assertion is already active, so from here until the answer arrives the system
    // holds two records.
    restriction->activate({"b"}, {}, done.callback());
    EXPECT_EQ(assertionStates(), (std::vector<std::string>{"active", "activating"}))
        << "the earlier assertion stays in force meanwhile";
    settle();
    EXPECT_EQ(done.results, (std::vector<bool>{true, true}));
    // Records stay in request order: the first belongs to "a" and is ended, the second belongs to
    // "b" and is in force.
    EXPECT_EQ(assertionStates(), (std::vector<std::string>{"invalidated", "active"}));
    EXPECT_EQ(machine().restriction().configuration->allowedBundleIdentifiers,
              std::vector<std::string>{"b"});
}

TEST_F(MenuBarRestrictionTest, ConfigurationThatCannotBeMadeFailsAndKeepsTheCurrentAssertion) {
    auto restriction = load();
    auto done = completions();
    restriction->activate({"a"}, {}, done.callback());
    settle();

    setFault([](sim::FaultConfig& f) { f.configurationFails = true; });
    restriction->activate({"b"}, {}, done.callback());
    // There is no settle() after the second activate(), so the false must have been delivered
    // inside that call. The first true comes from the earlier request.
    EXPECT_EQ(done.results, (std::vector<bool>{true, false})) << "answered at once";
    EXPECT_TRUE(restriction->isActive());
    EXPECT_EQ(machine().restriction().configuration->allowedBundleIdentifiers,
              std::vector<std::string>{"a"});
}

TEST_F(MenuBarRestrictionTest, RefusedActivationWhileAnotherIsCurrentKeepsTheEarlierOne) {
    auto restriction = load();
    auto done = completions();
    restriction->activate({"a"}, {}, done.callback());
    settle();

    // Unlike a configuration that cannot be made, a refusal comes from the system as an answer, so
    // settle() is needed before the result is there.
    setFault([](sim::FaultConfig& f) { f.activationRefused = true; });
    restriction->activate({"b"}, {}, done.callback());
    settle();
    EXPECT_EQ(done.results, (std::vector<bool>{true, false}));
    EXPECT_TRUE(restriction->isActive());
    // The second record ends as "invalidated" rather than "refused": the assertion is ended even
    // though it never came into force.
    EXPECT_EQ(assertionStates(), (std::vector<std::string>{"active", "invalidated"}))
        << "the refused assertion is ended";
    EXPECT_EQ(machine().restriction().configuration->allowedBundleIdentifiers,
              std::vector<std::string>{"a"});
}

TEST_F(MenuBarRestrictionTest, AnswerToASupersededRequestEndsItsAssertionAndReportsSuccess) {
    auto restriction = load();
    auto done = completions();
    // The system answers the newer request first; the older answer arrives after it.
    setFault([](sim::FaultConfig& f) { f.activationDelaySeconds = 0.2; });
    // A request keeps the delay that was set when it was made, so "a" is answered after 0.2 s and
    // "b" after 0.05 s, although "a" was asked first.
    restriction->activate({"a"}, {}, done.callback());
    setFault([](sim::FaultConfig& f) { f.activationDelaySeconds = 0.05; });
    restriction->activate({"b"}, {}, done.callback());

    // 0.1 s is past the answer to "b" at 0.05 s but short of the one to "a" at 0.2 s, so the
    // single result belongs to "b".
    settle(0.1);
    EXPECT_EQ(done.results, std::vector<bool>{true});
    EXPECT_EQ(machine().restriction().configuration->allowedBundleIdentifiers,
              std::vector<std::string>{"b"});

    settle(0.2);
    // The older request also reports true, although its own assertion is ended and its
    // configuration is not the one in force.
    EXPECT_EQ(done.results, (std::vector<bool>{true, true}));
    EXPECT_EQ(assertionStates(), (std::vector<std::string>{"invalidated", "active"}))
        << "the late answer's assertion is ended, the newer one stays";
    EXPECT_EQ(machine().restriction().configuration->allowedBundleIdentifiers,
              std::vector<std::string>{"b"});
}

TEST_F(MenuBarRestrictionTest, InvalidateBeforeTheAnswerMakesItStale) {
    auto restriction = load();
    auto done = completions();
    restriction->activate({"a"}, {}, done.callback());
    // Nothing is active yet, but invalidate() still counts: the answer to the pending request must
    // not bring the restriction into force afterwards.
    restriction->invalidate();
    settle();

    // A true result does not mean that the restriction is in force; callers have to ask isActive()
    // for that, and here it is false.
    EXPECT_EQ(done.results, std::vector<bool>{true});
    EXPECT_FALSE(restriction->isActive());
    EXPECT_FALSE(machine().restriction().active) << "the late assertion was ended at once";
}

TEST_F(MenuBarRestrictionTest, InvalidateEndsTheCurrentAssertion) {
    auto restriction = load();
    auto done = completions();
    restriction->activate({"a"}, {}, done.callback());
    settle();
    // Taken after the activation and compared relatively, so the test does not depend on how far
    // activate() itself moved the number.
    const auto before = restriction->generation();

    restriction->invalidate();
    EXPECT_FALSE(restriction->isActive());
    EXPECT_FALSE(machine().restriction().active);
    EXPECT_EQ(restriction->generation(), before + 1);
}

TEST_F(MenuBarRestrictionTest, NoCompletionOnceTheRestrictionIsGone) {
    auto restriction = load();
    auto done = completions();
    restriction->activate({"a"}, {}, done.callback());
    // Drops the test's handle before the answer arrives. The completion is then not called at all,
    // not even with false, so a caller that needs an answer must keep the restriction alive until
    // it comes.
    restriction.reset();
    settle();
    EXPECT_TRUE(done.results.empty());
}

// Under real threads the system answers on a background thread; the completion still runs on
// the main thread.
TEST(MenuBarRestrictionOnRealThreads, CompletionRunsOnTheMainThread) {
    // Locals are destroyed in reverse order, so the folder and the loop declared here outlive the
    // machine that uses them.
    sim::ScratchFolder root;
    sim::RealRunLoop loop;
    sim::Machine machine(loop, test::testDesktop(), root.path());
    Platform& platform = machine.launchApp().platform();
    auto restriction = MenuBarRestriction::create(platform.objcRuntime, platform.dispatch);

    std::vector<bool> onMainThread;
    bool timedOut = false;
    restriction->activate({"a"}, {}, [&](bool) { onMainThread.push_back(loop.isMainThread()); });
    // Sent without waiting for the first answer. Both completions are still expected, whichever
    // request is the current one when the answers arrive.
    restriction->activate({"b"}, {}, [&](bool) { onMainThread.push_back(loop.isMainThread()); });
    // Limits the wait to 10 seconds: a lost completion then fails the comparison below instead of
    // hanging the test.
    loop.postMain(loop.now() + seconds(10), sim::MainWork::event, [&] { timedOut = true; });
    loop.runUntil(sim::LoopMode::defaultMode, [&] { return onMainThread.size() == 2 || timedOut; });

    EXPECT_EQ(onMainThread, (std::vector<bool>{true, true}));
    EXPECT_TRUE(restriction->isActive());
    restriction->invalidate();
    // The restriction was built on the app's platform, so it is released before the app ends.
    restriction.reset();
    machine.endApp();
}

// The framework missing in the ways the simulated system can make it missing.
class MissingFrameworkTest : public test::SimAppTest,
                             public testing::WithParamInterface<sim::RestrictionAvailability> {};

TEST_P(MissingFrameworkTest, IsUnavailableAndFailsEveryActivationAtOnce) {
    auto config = test::testDesktop();
    // The fault goes into the configuration before boot, so it is already in place when create()
    // looks for the framework.
    config.faults.restriction = GetParam();
    boot(config);
    auto restriction = MenuBarRestriction::create(platform().objcRuntime, platform().dispatch);
    EXPECT_FALSE(restriction->isAvailable());

    std::vector<bool> results;
    restriction->activate({"a"}, {}, [&](bool hidden) { results.push_back(hidden); });
    // The failure is delivered inside activate(), as nothing lets time pass before this check.
    EXPECT_EQ(results, std::vector<bool>{false});
    // A request that cannot be tried does not count: the generation stays at 0 and the system sees
    // no assertion.
    EXPECT_EQ(restriction->generation(), 0);
    EXPECT_TRUE(machine().desktop().assessmentMode().assertions().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, MissingFrameworkTest,
                         testing::Values(sim::RestrictionAvailability::missingLibrary,
                                         sim::RestrictionAvailability::missingClass,
                                         sim::RestrictionAvailability::missingSelector));

// Each loading check on its own: a runtime that fails exactly one answer of the real one.
enum class BrokenStep {
    library,
    assertionClass,
    configurationClass,
    // Here the class is found and only the NSObject check fails, a separate case from a class that
    // is missing.
    assertionNotNSObject,
    configurationNotNSObject,
    activateSelector,
    invalidateSelector,
    configurationInitSelector,
};

// Forwards calls to the real runtime and falsifies the one answer chosen by the BrokenStep. It
// keeps a reference, so the real runtime must outlive it.
class OneFailingCheck final : public ObjcRuntime {
  public:
    OneFailingCheck(ObjcRuntime& real, BrokenStep broken) : real_(real), broken_(broken) {}

    bool openLibrary(const std::string& path) override {
        return broken_ != BrokenStep::library && real_.openLibrary(path);
    }
    ObjcClassRef classFromString(const std::string& name) override {
        if ((broken_ == BrokenStep::assertionClass && name == "MBAssessmentModeAssertion") ||
            (broken_ == BrokenStep::configurationClass && name == "MBAssessmentModeConfiguration"))
            return nullptr;
        auto cls = real_.classFromString(name);
        // isSubclassOfNSObject() receives a class and no name, so the name is remembered here
        // under the class pointer. A class that was not looked up through this object would get an
        // empty name there and would not be made to fail.
        names_[cls.get()] = name;
        return cls;
    }
    bool isSubclassOfNSObject(const ObjcClassRef& cls) override {
        if ((broken_ == BrokenStep::assertionNotNSObject &&
             names_[cls.get()] == "MBAssessmentModeAssertion") ||
            (broken_ == BrokenStep::configurationNotNSObject &&
             names_[cls.get()] == "MBAssessmentModeConfiguration"))
            return false;
        return real_.isSubclassOfNSObject(cls);
    }
    bool instancesRespondToSelector(const ObjcClassRef& cls, const std::string& sel) override {
        // Only the selector is compared, not the class, so the chosen selector is reported missing
        // on whichever class is asked.
        if ((broken_ == BrokenStep::activateSelector &&
             sel == "activateWithConfiguration:completionHandler:") ||
            (broken_ == BrokenStep::invalidateSelector && sel == "invalidate") ||
            (broken_ == BrokenStep::configurationInitSelector &&
             sel == "initWithAllowedSystemItems:allowedBundleIdentifiers:"))
            return false;
        return real_.instancesRespondToSelector(cls, sel);
    }
    bool respondsToSelector(const ObjcObjectRef& object, const std::string& sel) override {
        return real_.respondsToSelector(object, sel);
    }
    ObjcObjectRef makeAssessmentConfiguration(const ObjcClassRef& cls,
                                              const std::vector<int>& items,
                                              const std::vector<std::string>& ids) override {
        return real_.makeAssessmentConfiguration(cls, items, ids);
    }
    ObjcObjectRef allocInit(const ObjcClassRef& cls) override { return real_.allocInit(cls); }
    void activateWithConfiguration(const ObjcObjectRef& assertion,
                                   const ObjcObjectRef& configuration,
                                   std::function<void(std::optional<std::string>)> h) override {
        real_.activateWithConfiguration(assertion, configuration, std::move(h));
    }
    void invalidate(const ObjcObjectRef& object) override { real_.invalidate(object); }

  private:
    ObjcRuntime& real_;
    BrokenStep broken_;
    std::map<const ObjcClass*, std::string> names_;
};

class LoadingCheckTest : public test::SimAppTest, public testing::WithParamInterface<BrokenStep> {};

TEST_P(LoadingCheckTest, AnySingleFailedCheckMakesTheRestrictionUnavailable) {
    boot();
    // Declared before the restriction that is created on it, so it is destroyed after it.
    OneFailingCheck runtime(platform().objcRuntime, GetParam());
    auto restriction = MenuBarRestriction::create(runtime, platform().dispatch);
    EXPECT_FALSE(restriction->isAvailable());

    std::vector<bool> results;
    restriction->activate({"a"}, {}, [&](bool hidden) { results.push_back(hidden); });
    EXPECT_EQ(results, std::vector<bool>{false});
}

// Lists the BrokenStep values by hand; a new enumerator is not tested until it is added here.
INSTANTIATE_TEST_SUITE_P(
    Checks, LoadingCheckTest,
    testing::Values(BrokenStep::library, BrokenStep::assertionClass, BrokenStep::configurationClass,
                    BrokenStep::assertionNotNSObject, BrokenStep::configurationNotNSObject,
                    BrokenStep::activateSelector, BrokenStep::invalidateSelector,
                    BrokenStep::configurationInitSelector));

}  // namespace
}  // namespace tuckly
