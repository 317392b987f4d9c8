#pragma once

// What must hold after every action of a walk, one named function per invariant. The checker
// sees what a client of the script mode sees: the `state` answer (the sections it reads) and
// the answers to the walk's own lines. It remembers what it needs across actions: what the user
// set, where the pointer left the clock, which alerts were answered, which app was picked.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "walks/walk.h"

namespace tuckly::walks {

using Json = nlohmann::ordered_json;

// Seconds without events after which nothing Tuckly started is still on its way: an
// activation takes at most 1.5 s here, the launch hide comes within 3 s, a re-apply 0.25 s
// after an app starts or ends.
inline constexpr double kSettleSeconds = 5;

class InvariantChecker {
  public:
    explicit InvariantChecker(const WalkSetup& setup);

    // After action `index` (its lines and their answers, in order), with the state now.
    std::optional<Violation> afterAction(std::size_t index, const Action& action,
                                         const std::vector<Json>& answers, const Json& state);
    // Once the input has ended and the app is gone.
    std::optional<Violation> afterEnd(std::size_t index, const Json& state) const;

  private:
    struct Finding {
        const char* invariant;
        std::string message;
    };
    using Check = std::optional<Finding>;

    void remember(const Action& action, const std::vector<Json>& answers, const Json& state);

    Check toggleStaysOnTheBar(const Json& state) const;
    Check toggleSaysTheState(const Json& state) const;
    Check settledBarShowsTheState(const Json& state) const;
    Check clockLiftEndsWithThePointer(const Json& state) const;
    Check noUnpromptedRepeatAlert(const Json& state);
    Check pickPressesThePickedApp(const Json& state);
    Check settingsFileHoldsWhatWasSet(const Json& state) const;
    Check quitGivesEverythingBack(const Json& state) const;
    Check rowShowsOnlyMatchesAndOneSelection(const Json& state) const;
    Check escapeTwiceClosesTheRow(const Action& action, const std::vector<Json>& answers,
                                  const Json& state) const;
    Check settingsListFollowsTheBar(const Json& state) const;
    Check inventoryFollowsTheBar(const Json& state) const;
    Check hiddenAndStillAsksNoApp(const Action& action, const Json& state);
    Check hotKeysFollowTheShortcuts(const Json& state) const;
    Check newAppsGetTheirModeOnce(const Json& state);

    bool settled(const Json& state) const;
    bool scansHadTime(const Json& state, int refreshes) const;

    std::map<std::string, std::string> modes_;  // what the user set, app key -> mode
    std::optional<int> autoHideSeconds_;
    std::optional<bool> hideOnLaunch_;
    // "New menu-bar apps" as the user set it, and as it was before the last action.
    std::string newAppMode_ = "shown";
    std::string newAppModeBefore_ = "shown";
    // The mode each app got when first seen, for apps the user never set one for.
    std::map<std::string, std::string> firstModes_;
    Json firstSeenBefore_ = Json::object();  // appsFirstSeen and itemModes as last checked
    Json modesBefore_ = Json::object();

    double lastEventAt_ = 0;                    // the last thing anyone or any timer did
    std::optional<double> autoHideAt_;          // when the armed auto-hide fires
    std::optional<double> pointerLeftClockAt_;  // none while the pointer is on the clock
    std::optional<double> clockCheckEndedBy_;   // a clock test was seen ending by then
    bool pointerOnClock_ = false;
    Json pending_;  // the flags whose change is an event (lift, reveal, capture, ...)

    std::size_t action_ = 0;
    std::size_t lastPromptingAction_ = 0;  // the last action a person did that may open an alert
    bool prompting_ = false;               // the current action is one
    std::set<std::pair<double, std::string>> seenAlerts_;  // (when it opened, message)
    std::set<std::pair<double, std::string>> answeredAlerts_;
    std::map<std::string, std::size_t> answeredAt_;  // alert message -> the action answering it

    std::map<std::string, double> picks_;  // app key -> when it was last picked
    std::size_t pressesSeen_ = 0;
    std::set<std::string> switchedSystemItems_;  // system items a walk switched in Control Center
    Json rowBefore_;                             // the row as the action found it
    Json lastRow_;  // the row and the apps as the last action left them
    Json lastApps_;
    // Settled and hidden after the last action, and the Accessibility requests other apps had
    // received by then.
    bool wasSettledHidden_ = false;
    std::uint64_t requestsToOthers_ = 0;
};

}  // namespace tuckly::walks
