#include "walks/walk_invariants.h"

#include <algorithm>
#include <cmath>

#include "menubar/item_model.h"
#include "row/row_search.h"
#include "settings/shortcut.h"
#include "sim/machine.h"

namespace tuckly::walks {

namespace {

constexpr const char* kAgentID = "com.apple.MenuBarAgent";
constexpr const char* kHiddenSymbol = "ellipsis.rectangle";
constexpr const char* kShownSymbol = "ellipsis.rectangle.fill";
// The clock lift ends this long after the pointer leaves the clock.
constexpr double kClockLeaveSeconds = 0.5;
// What Tuckly registers for a delay the file does not hold.
constexpr int kDefaultAutoHideSeconds = 10;
// A pick looks for its item for 2 s and retries a press every 0.4 s, five presses at most.
constexpr double kPickPressSeconds = 4.5;
// How often Tuckly looks at the bar, and scans it when it changed.
constexpr double kRefreshSeconds = 3;
// Mock time is reported to the microsecond; a step's own rounding is not a fault.
constexpr double kTimeSlack = 1e-3;

double timeOf(const Json& state) {
    return state.at("time").get<double>();
}

bool isRunning(const Json& state) {
    return state.at("running").get<bool>();
}

// The app has finished launching: its status controller answers.
bool controllerAnswers(const Json& state) {
    return isRunning(state) && !state.at("isHidden").is_null();
}

std::string commandOf(const std::string& line) {
    const Json parsed = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    return parsed.is_object() && parsed.contains("cmd") && parsed.at("cmd").is_string()
               ? parsed.at("cmd").get<std::string>()
               : std::string();
}

std::optional<std::string> tucklyKey(const Json& state) {
    for (const auto& app : state.at("apps")) {
        if (app.at("isTuckly").get<bool>())
            return app.at("key").get<std::string>();
    }
    return std::nullopt;
}

std::multiset<std::string> barKeys(const Json& state) {
    std::multiset<std::string> keys;
    for (const auto& item : state.at("menubar"))
        keys.insert(item.at("key").get<std::string>());
    return keys;
}

// An app whose scan ends within a refresh: not hung, not slow, not stalling.
bool answersPromptly(const Json& app) {
    return app.at("hung") == false && app.at("latencyMs").get<double>() < 100 &&
           app.at("stallsAfterRequests").is_null();
}

std::optional<Json> clockItem(const Json& state) {
    for (const auto& item : state.at("menubar")) {
        if (item.at("key") == "clock")
            return item;
    }
    return std::nullopt;
}

bool pointerOnClock(const Json& state) {
    const auto clock = clockItem(state);
    if (!clock)
        return false;
    const double x = state.at("pointer").at(0).get<double>();
    const double y = state.at("pointer").at(1).get<double>();
    const double left = clock->at("x").get<double>();
    const double barHeight = state.at("screens").at(0).at("menuBarHeight").get<double>();
    return x >= left && x < left + clock->at("width").get<double>() && y >= 0 && y < barHeight;
}

bool anyAlertOpen(const Json& state) {
    return std::any_of(state.at("alerts").begin(), state.at("alerts").end(),
                       [](const Json& alert) { return alert.at("open").get<bool>(); });
}

// The restriction as a short text: in force or not, and what it allows.
std::string restrictionSummary(const Json& state) {
    const Json& restriction = state.at("restriction");
    if (!restriction.at("active").get<bool>())
        return "no restriction in force";
    return "a restriction in force allowing " + restriction.at("allowedBundleIDs").dump();
}

// Only an app with a bundle identifier that runs from /Applications keeps its items under a
// restriction that allows it.
bool keepableUnderRestriction(const Json& app) {
    const Json& path = app.at("bundlePath");
    return !app.at("bundleID").is_null() && path.is_string() &&
           path.get<std::string>().starts_with("/Applications/");
}

// The flags whose change means that something happened inside the app.
Json pendingFlags(const Json& state) {
    return Json{state.at("temporarilyShown"),   state.at("liftedForClock"),
                state.at("clockCheckInFlight"), state.at("capturing"),
                state.at("row").at("visible"),  state.at("running")};
}

// What a person does that may rightly open an alert, also one already answered.
std::optional<std::string> appKeyNamed(const Json& apps, const Json& name) {
    for (const auto& app : apps) {
        if (app.at("name") == name)
            return app.at("key").get<std::string>();
    }
    return std::nullopt;
}

bool promptsAlerts(const std::string& command) {
    // A key press may be a global shortcut: it hides, shows or opens as a click does.
    static const std::set<std::string> commands{"click",    "menu",   "mouse", "row", "pick",
                                                "settings", "launch", "close", "key"};
    return commands.contains(command);
}

}  // namespace

InvariantChecker::InvariantChecker(const WalkSetup& setup)
    : modes_(setup.modes.begin(), setup.modes.end()), hideOnLaunch_(setup.hideOnLaunch) {}

std::optional<Violation> InvariantChecker::afterAction(std::size_t index, const Action& action,
                                                       const std::vector<Json>& answers,
                                                       const Json& state) {
    action_ = index;
    remember(action, answers, state);
    const Check checks[] = {
        toggleStaysOnTheBar(state),
        toggleSaysTheState(state),
        settledBarShowsTheState(state),
        clockLiftEndsWithThePointer(state),
        noUnpromptedRepeatAlert(state),
        pickPressesThePickedApp(state),
        settingsFileHoldsWhatWasSet(state),
        quitGivesEverythingBack(state),
        rowShowsOnlyMatchesAndOneSelection(state),
        escapeTwiceClosesTheRow(action, answers, state),
        settingsListFollowsTheBar(state),
        inventoryFollowsTheBar(state),
        hiddenAndStillAsksNoApp(action, state),
        hotKeysFollowTheShortcuts(state),
        newAppsGetTheirModeOnce(state),
    };
    for (const Check& check : checks) {
        if (check)
            return Violation{index, check->invariant, check->message};
    }
    return std::nullopt;
}

std::optional<Violation> InvariantChecker::afterEnd(std::size_t index, const Json& state) const {
    if (auto check = quitGivesEverythingBack(state))
        return Violation{index, check->invariant, check->message};
    if (auto check = settingsFileHoldsWhatWasSet(state))
        return Violation{index, check->invariant, check->message};
    return std::nullopt;
}

// Keeps what later checks need: the user's settings, the events' times, the pointer's stay.
void InvariantChecker::remember(const Action& action, const std::vector<Json>& answers,
                                const Json& state) {
    const double now = timeOf(state);
    prompting_ = false;
    newAppModeBefore_ = newAppMode_;
    for (std::size_t i = 0; i < action.size(); ++i) {
        const std::string command = commandOf(action[i]);
        const bool ok = i < answers.size() && answers[i].value("ok", false);
        if (command != "advance" && command != "state")
            lastEventAt_ = now;
        if (promptsAlerts(command))
            prompting_ = true;
        if (!ok)
            continue;
        const Json line = Json::parse(action[i]);
        if (command == "settings") {
            const std::string what = line.at("action").get<std::string>();
            if (what == "setMode")
                modes_[line.at("key").get<std::string>()] = line.at("mode").get<std::string>();
            else if (what == "setAutoHide")
                autoHideSeconds_ = line.at("seconds").get<int>();
            else if (what == "setHideOnLaunch")
                hideOnLaunch_ = line.at("value").get<bool>();
            else if (what == "setNewAppMode")
                newAppMode_ = line.at("mode").get<std::string>();
        } else if (command == "controlCenter") {
            switchedSystemItems_.insert("system-item:" + line.at("item").get<std::string>());
        } else if (command == "pick") {
            picks_[line.at("key").get<std::string>()] = now;
        } else if (command == "type" && line.contains("key") &&
                   (lastRow_.is_object() && lastRow_.value("visible", false)) &&
                   !state.at("row").value("visible", false)) {
            // Return and Space pick as a click does: the highlighted item, the only one left,
            // or (Space) the button that has the focus.
            const Json& buttons = lastRow_.at("buttons");
            std::vector<Json> items;
            std::optional<Json> chosen;
            for (const auto& button : buttons) {
                if (button.at("kind") != "item")
                    continue;
                items.push_back(button);
                if (button.value("highlighted", false))
                    chosen = button;
            }
            const Json& focus = lastRow_.at("focus");
            if (line.at("key") == "Space" && focus.is_number())
                chosen = buttons.at(focus.get<std::size_t>());
            else if (!chosen && items.size() == 1)
                chosen = items.front();
            if (chosen && chosen->at("kind") == "item") {
                if (const auto key = appKeyNamed(lastApps_, chosen->at("tooltip")))
                    picks_[*key] = now;
            }
        } else if (command == "row" && line.contains("tag") &&
                   (lastRow_.is_object() && lastRow_.value("visible", false))) {
            // The button's tooltip names the app whose item it shows.
            for (const auto& button : lastRow_.at("buttons")) {
                if (button.at("kind") != "item" || button.at("tag") != line.at("tag"))
                    continue;
                if (const auto key = appKeyNamed(lastApps_, button.at("tooltip")))
                    picks_[*key] = now;
            }
        }
    }
    if (prompting_)
        lastPromptingAction_ = action_;

    // A timer that fired during the step, or a flag that changed, is an event as well; the
    // moment it happened is not seen, so it counts as now.
    if (autoHideAt_ && *autoHideAt_ <= now)
        lastEventAt_ = std::max(lastEventAt_, *autoHideAt_);
    autoHideAt_ = state.at("autoHideAt").is_number()
                      ? std::optional<double>(state.at("autoHideAt").get<double>())
                      : std::nullopt;
    const Json flags = pendingFlags(state);
    if (flags != pending_)
        lastEventAt_ = now;
    pending_ = flags;

    const bool onClock = pointerOnClock(state);
    if (onClock)
        pointerLeftClockAt_.reset();
    else if (pointerOnClock_ || !pointerLeftClockAt_)
        pointerLeftClockAt_ = now;
    pointerOnClock_ = onClock;
    if (state.at("clockCheckInFlight") == true)
        clockCheckEndedBy_.reset();
    else if (!clockCheckEndedBy_)
        clockCheckEndedBy_ = now;

    rowBefore_ = lastRow_;
    lastRow_ = state.at("row");
    lastApps_ = state.at("apps");
}

// A row opened from the keyboard shows only what its search matches, by name, and highlights
// at most one of those; it says how many it shows.
InvariantChecker::Check InvariantChecker::rowShowsOnlyMatchesAndOneSelection(
    const Json& state) const {
    const Json& row = state.at("row");
    if (!row.value("visible", false) || !row.contains("search") || row.at("search").is_null())
        return std::nullopt;
    const std::string query = foldForSearch(row.at("search").at("text").get<std::string>());
    const std::size_t first = query.find_first_not_of(' ');
    const std::string needle = first == std::string::npos
                                   ? ""
                                   : query.substr(first, query.find_last_not_of(' ') + 1 - first);
    std::size_t items = 0;
    std::size_t highlighted = 0;
    for (const auto& button : row.at("buttons")) {
        if (button.value("highlighted", false)) {
            ++highlighted;
            if (button.at("kind") != "item")
                return Finding{"rowShowsOnlyMatchesAndOneSelection",
                               "a control button is highlighted"};
        }
        if (button.at("kind") != "item")
            continue;
        ++items;
        const std::string name = foldForSearch(button.at("tooltip").get<std::string>());
        if (name.find(needle) == std::string::npos)
            return Finding{"rowShowsOnlyMatchesAndOneSelection",
                           "the row shows " + button.at("tooltip").get<std::string>() +
                               " for the search \"" +
                               row.at("search").at("text").get<std::string>() + "\""};
    }
    if (highlighted > 1)
        return Finding{"rowShowsOnlyMatchesAndOneSelection",
                       std::to_string(highlighted) + " items are highlighted"};
    if (row.at("label").get<std::string>().find(std::to_string(items)) == std::string::npos)
        return Finding{"rowShowsOnlyMatchesAndOneSelection",
                       "the row shows " + std::to_string(items) + " items but says \"" +
                           row.at("label").get<std::string>() + "\""};
    return std::nullopt;
}

// Escape clears the search, then closes: pressed twice in the row, it always closes it, and
// the key leaves the row with it.
InvariantChecker::Check InvariantChecker::escapeTwiceClosesTheRow(const Action& action,
                                                                  const std::vector<Json>& answers,
                                                                  const Json& state) const {
    if (action.size() != 2 || !rowBefore_.is_object() || !rowBefore_.value("visible", false) ||
        !rowBefore_.value("key", false))
        return std::nullopt;
    for (std::size_t i = 0; i < 2; ++i) {
        const Json line = Json::parse(action[i]);
        if (line.value("cmd", "") != "type" || line.value("key", "") != "Escape")
            return std::nullopt;
    }
    if (answers.empty() || !answers.front().value("ok", false))
        return std::nullopt;  // the first Escape never reached the row
    if (state.at("row").value("visible", false))
        return Finding{"escapeTwiceClosesTheRow", "the row is still open after Escape, Escape"};
    return std::nullopt;
}

// An open Settings window lists every app with items on the bar, without "Refresh list", a
// refresh interval after things settled: what the window list and the running applications
// show reaches it also while hidden. Apps that answer slowly or not at all are left out of a
// scan by design, and so are "process:" keys, system items and Tuckly itself.
InvariantChecker::Check InvariantChecker::settingsListFollowsTheBar(const Json& state) const {
    if (!scansHadTime(state, 1))
        return std::nullopt;
    const Json* page = nullptr;
    for (const auto& window : state.at("windows")) {
        if (window.at("kind") == "settings" && window.at("visible") == true)
            page = &window.at("view");
    }
    if (!page || page->is_null())
        return std::nullopt;
    std::set<std::string> listed;
    for (const auto& row : page->at("sections").at(0).at("rows"))
        listed.insert(row.at("key").get<std::string>());
    const auto onBar = barKeys(state);
    for (const auto& app : state.at("apps")) {
        const std::string key = app.at("key").get<std::string>();
        if (app.at("isTuckly").get<bool>() || key.starts_with("process:") ||
            !answersPromptly(app) || !onBar.contains(key) || listed.contains(key))
            continue;
        return Finding{"settingsListFollowsTheBar",
                       key + " has items on the bar but Settings' open list lacks it " +
                           std::to_string(timeOf(state) - lastEventAt_) +
                           " s after the last event"};
    }
    return std::nullopt;
}

// Shown, settled and two refreshes on: what the inventory holds as on the menu bar is there.
// An item that left is out of it by then, however its coming and going fell between the looks
// at the windows and the scans.
InvariantChecker::Check InvariantChecker::inventoryFollowsTheBar(const Json& state) const {
    const Json& inventory = state.at("inventory");
    if (!scansHadTime(state, 2) || state.at("isHidden") != false || !inventory.is_array())
        return std::nullopt;
    const Json& apps = state.at("apps");
    if (!std::all_of(apps.begin(), apps.end(), answersPromptly))
        return std::nullopt;
    const auto onBar = barKeys(state);
    for (const auto& app : inventory) {
        const std::string key = app.at("key").get<std::string>();
        const Json& frames = app.at("frames");
        const bool claimsTheBar = std::any_of(frames.begin(), frames.end(), [](const Json& f) {
            return isOnMenuBar(Rect{f.at(0).get<double>(), f.at(1).get<double>(),
                                    f.at(2).get<double>(), f.at(3).get<double>()});
        });
        if (key.starts_with("process:") || !claimsTheBar || onBar.contains(key))
            continue;
        return Finding{"inventoryFollowsTheBar",
                       key + " is in the inventory as on the bar but has left it " +
                           std::to_string(timeOf(state) - lastEventAt_) +
                           " s after the last event"};
    }
    return std::nullopt;
}

// Hidden and settled, nothing the user or the system does: time passing asks no app anything
// (no scan while hidden, and nothing else that would ask).
InvariantChecker::Check InvariantChecker::hiddenAndStillAsksNoApp(const Action& action,
                                                                  const Json& state) {
    const std::uint64_t requests =
        state.at("stats").at("otherApps").at("accessibilityRequests").get<std::uint64_t>();
    const bool onlyTime = std::all_of(action.begin(), action.end(), [](const std::string& line) {
        const std::string command = commandOf(line);
        return command == "advance" || command == "state";
    });
    const bool settledHidden = settled(state) && state.at("isHidden") == true;
    const bool quiet = wasSettledHidden_ && onlyTime && settledHidden;
    const std::uint64_t before = requestsToOthers_;
    wasSettledHidden_ = settledHidden;
    requestsToOthers_ = requests;
    if (!quiet || requests == before)
        return std::nullopt;
    return Finding{"hiddenAndStillAsksNoApp",
                   std::to_string(requests - before) +
                       " Accessibility requests reached other apps while hidden and nothing "
                       "happened"};
}

// Tuckly's own restriction never takes its toggle away.
InvariantChecker::Check InvariantChecker::toggleStaysOnTheBar(const Json& state) const {
    if (!controllerAnswers(state))
        return std::nullopt;
    const auto key = tucklyKey(state);
    if (key && barKeys(state).contains(*key))
        return std::nullopt;
    return Finding{"toggleStaysOnTheBar", "Tuckly runs but its toggle (" + key.value_or("?") +
                                              ") is not on the bar; " + restrictionSummary(state)};
}

// The symbol and the tooltip name the state the controller is in.
InvariantChecker::Check InvariantChecker::toggleSaysTheState(const Json& state) const {
    if (!controllerAnswers(state) || state.at("toggle").is_null())
        return std::nullopt;
    const bool hidden = state.at("isHidden").get<bool>();
    const Json& toggle = state.at("toggle");
    const std::string symbol = toggle.at("symbol").is_string() ? toggle.at("symbol") : "";
    const std::string tooltip = toggle.at("tooltip").is_string() ? toggle.at("tooltip") : "";
    const char* wantSymbol = hidden ? kHiddenSymbol : kShownSymbol;
    const char* wantTooltip = hidden ? "Show hidden items" : "Hide items";
    if (symbol == wantSymbol && tooltip.starts_with(wantTooltip))
        return std::nullopt;
    return Finding{"toggleSaysTheState", std::string("isHidden ") + (hidden ? "true" : "false") +
                                             " but the toggle shows " + toggle.dump()};
}

// Nothing is on its way: no activation (a few seconds without events), no alert, menu or row
// open, no reveal, no lift, no clock test and no picture cycle running.
bool InvariantChecker::settled(const Json& state) const {
    return controllerAnswers(state) && timeOf(state) - lastEventAt_ >= kSettleSeconds &&
           !anyAlertOpen(state) && state.at("menus").empty() &&
           !state.at("row").at("visible").get<bool>() && state.at("temporarilyShown").is_null() &&
           state.at("liftedForClock") == false && state.at("clockCheckInFlight") == false &&
           state.at("capturing") == false;
}

// Settled, with Accessibility, and this many refreshes since: a change of the bar has been
// looked at and scanned by now.
bool InvariantChecker::scansHadTime(const Json& state, int refreshes) const {
    return settled(state) &&
           timeOf(state) - lastEventAt_ >= kSettleSeconds + refreshes * kRefreshSeconds &&
           state.at("permissions").at("accessibility").get<bool>();
}

// Once settled, the bar shows what the state and the modes say: hidden, every "Hide with the
// button" and "Always hidden" app is off the bar; shown, only the second; everything shown,
// none. An app the restriction cannot keep (no identifier, not in /Applications) is off the
// bar whenever one is in force. "Hidden" is never claimed without a restriction.
InvariantChecker::Check InvariantChecker::settledBarShowsTheState(const Json& state) const {
    if (!settled(state))
        return std::nullopt;
    const bool hidden = state.at("isHidden").get<bool>();
    const bool showingAll = state.at("showingAll").get<bool>();
    const bool active = state.at("restriction").at("active").get<bool>();
    const std::string claim = showingAll ? "showing everything" : hidden ? "hidden" : "shown";
    // What the user set, else what the app got when first seen.
    auto modeOf = [&](const std::string& key) {
        if (const auto found = modes_.find(key); found != modes_.end())
            return found->second;
        const auto first = firstModes_.find(key);
        return first == firstModes_.end() ? std::string("shown") : first->second;
    };

    if (hidden && !active)
        return Finding{"settledBarShowsTheState",
                       "the state says hidden, but no restriction is "
                       "in force"};
    if (showingAll && active)
        return Finding{
            "settledBarShowsTheState",
            "the state says everything is shown, but there is " + restrictionSummary(state)};

    // Where Tuckly can never hide (outside the literal /Applications, no identifier of its own
    // for the allow-list, no framework), it holds no restriction and the bar shows everything.
    const bool canEverHide =
        state.at("bundlePath").get<std::string>().starts_with("/Applications/") &&
        state.at("bundleID").is_string() && state.at("restriction").at("available").get<bool>();
    if (!canEverHide && (hidden || active))
        return Finding{"settledBarShowsTheState",
                       "Tuckly cannot hide from " + state.at("bundlePath").dump() +
                           " (identifier " + state.at("bundleID").dump() +
                           "), yet the state says " + claim + " with a restriction " +
                           (active ? "in force" : "not in force")};

    const auto onBar = barKeys(state);
    for (const auto& app : state.at("apps")) {
        const std::string key = app.at("key").get<std::string>();
        if (app.at("isTuckly").get<bool>() || key == kAgentID || app.at("items") == 0)
            continue;
        const std::string mode = modeOf(key);
        // No allow-list can name an app without an identifier, so no mode applies to it.
        const bool hiddenByMode = canEverHide && !showingAll && !key.starts_with("process:") &&
                                  (mode == "always" || (hidden && mode == "toggled"));
        const bool hiddenByFolder = active && !keepableUnderRestriction(app);
        const bool wantOff = hiddenByMode || hiddenByFolder;
        if (onBar.contains(key) == !wantOff)
            continue;
        return Finding{"settledBarShowsTheState", "the state says " + claim + " and " + key +
                                                      " is \"" + mode + "\", so it should be " +
                                                      (wantOff ? "off" : "on") + " the bar; " +
                                                      restrictionSummary(state)};
    }
    for (const char* system : {"clock", "system-item:wifi", "system-item:battery"}) {
        // Switched in Control Center, an item may leave the bar whatever Tuckly does.
        if (!onBar.contains(system) && !switchedSystemItems_.contains(system))
            return Finding{"settledBarShowsTheState",
                           std::string(system) + " is off the bar, which no mode asked for"};
    }
    return std::nullopt;
}

// Once the pointer has left the clock (and no clock test is still answering for where it
// was), the lift ends within its leave delay.
InvariantChecker::Check InvariantChecker::clockLiftEndsWithThePointer(const Json& state) const {
    if (!controllerAnswers(state) || state.at("liftedForClock") != true || !pointerLeftClockAt_ ||
        !clockCheckEndedBy_)
        return std::nullopt;
    const double since = std::max(*pointerLeftClockAt_, *clockCheckEndedBy_);
    const double now = timeOf(state);
    if (now - since <= kClockLeaveSeconds + kTimeSlack)
        return std::nullopt;
    return Finding{"clockLiftEndsWithThePointer",
                   "the clock lift still holds " + std::to_string(now - since) +
                       " s after the pointer left the clock (pointer " +
                       state.at("pointer").dump() + ")"};
}

// An alert the user already answered does not open again unless a person did something since.
InvariantChecker::Check InvariantChecker::noUnpromptedRepeatAlert(const Json& state) {
    Check finding;
    for (const auto& alert : state.at("alerts")) {
        const std::string message = alert.at("message").get<std::string>();
        const auto signature = std::make_pair(alert.at("time").get<double>(), message);
        if (seenAlerts_.insert(signature).second) {
            const auto answered = answeredAt_.find(message);
            if (!finding && answered != answeredAt_.end() &&
                lastPromptingAction_ <= answered->second)
                finding = Finding{"noUnpromptedRepeatAlert",
                                  "\"" + message + "\" opened again at " +
                                      std::to_string(signature.first) +
                                      " s with no action of the user since it was answered"};
        }
        if (!alert.at("open").get<bool>() && !alert.at("answer").is_null() &&
            answeredAlerts_.insert(signature).second)
            answeredAt_[message] = action_;
    }
    return finding;
}

// Only a pick presses menu-bar items, and it presses an item of the app it picked, within the
// time its look and its retries take.
InvariantChecker::Check InvariantChecker::pickPressesThePickedApp(const Json& state) {
    const Json& presses = state.at("presses");
    Check finding;
    for (std::size_t i = pressesSeen_; i < presses.size() && !finding; ++i) {
        const std::string key = presses[i].at("key").get<std::string>();
        const double at = presses[i].at("time").get<double>();
        const auto picked = picks_.find(key);
        if (picked != picks_.end() && at >= picked->second - kTimeSlack &&
            at <= picked->second + kPickPressSeconds)
            continue;
        std::string recent;
        for (const auto& [app, when] : picks_)
            recent += " " + app + "@" + std::to_string(when);
        finding = Finding{"pickPressesThePickedApp",
                          "an item of " + key + " was pressed at " + std::to_string(at) +
                              " s; picks:" + (recent.empty() ? " none" : recent)};
    }
    pressesSeen_ = presses.size();
    return finding;
}

// The stored defaults always parse and hold what the user set.
InvariantChecker::Check InvariantChecker::settingsFileHoldsWhatWasSet(const Json& state) const {
    const Json& defaults = state.at("defaults");
    if (!defaults.is_object())
        return Finding{"settingsFileHoldsWhatWasSet", "the settings file does not parse"};
    const Json modes = defaults.value("itemModes", Json::object());
    for (const auto& [key, mode] : modes_) {
        const bool stored = modes.contains(key);
        // "Always show" is what an absent entry means, so it may be left out.
        if (mode == "shown" ? !stored || modes.at(key) == mode : stored && modes.at(key) == mode)
            continue;
        return Finding{"settingsFileHoldsWhatWasSet",
                       key + " was set to \"" + mode + "\"; the file holds " + modes.dump()};
    }
    // An absent delay reads as the registered default.
    const Json autoHide = defaults.value("autoHideSeconds", Json(kDefaultAutoHideSeconds));
    if (autoHideSeconds_ && autoHide != *autoHideSeconds_)
        return Finding{"settingsFileHoldsWhatWasSet", "auto-hide was set to " +
                                                          std::to_string(*autoHideSeconds_) +
                                                          " s; the file holds " + autoHide.dump()};
    if (hideOnLaunch_ && defaults.contains("hideOnLaunch") &&
        defaults.at("hideOnLaunch") != *hideOnLaunch_)
        return Finding{"settingsFileHoldsWhatWasSet",
                       "hideOnLaunch differs from what was set: " + defaults.dump()};
    return std::nullopt;
}

// Once Tuckly has quit, every item is back and no restriction is held.
InvariantChecker::Check InvariantChecker::quitGivesEverythingBack(const Json& state) const {
    if (isRunning(state))
        return std::nullopt;
    if (state.at("restriction").at("active").get<bool>())
        return Finding{"quitGivesEverythingBack", "Tuckly has quit, but a restriction holds"};
    std::map<std::string, std::size_t> onBar;
    for (const auto& key : barKeys(state))
        ++onBar[key];
    for (const auto& app : state.at("apps")) {
        const std::string key = app.at("key").get<std::string>();
        if (onBar[key] < app.at("items").get<std::size_t>())
            return Finding{"quitGivesEverythingBack",
                           "Tuckly has quit, but " + key + " is missing items on the bar"};
    }
    return std::nullopt;
}

// Tuckly holds, as hot keys, exactly the stored shortcuts that nobody else holds; none while a
// recorder records (so that a press of one is recorded, not run). Whatever the Settings window
// last showed, once it is closed nothing records any more and the hot keys are back.
InvariantChecker::Check InvariantChecker::hotKeysFollowTheShortcuts(const Json& state) const {
    // While an alert is open, the launch may not have reached the shortcuts yet.
    if (!isRunning(state) || anyAlertOpen(state))
        return std::nullopt;
    bool recording = false;
    for (const auto& window : state.at("windows")) {
        if (window.at("kind") != "settings" || !window.at("visible").get<bool>())
            continue;
        for (const auto& section : window.at("view").at("sections")) {
            for (const auto& recorder : section.value("recorders", Json::array()))
                recording = recording || recorder.at("recording").get<bool>();
        }
    }
    const Json& hotKeys = state.at("hotKeys");
    std::set<Json> held(hotKeys.at("held").begin(), hotKeys.at("held").end());
    const std::set<Json> taken(hotKeys.at("taken").begin(), hotKeys.at("taken").end());
    std::set<Json> expected;
    const Json& defaults = state.at("defaults");
    const Json stored = defaults.is_object() ? defaults.value("shortcuts", Json::object()) : Json();
    for (const auto& [action, shortcut] : stored.items()) {
        const auto flags =
            sim::modifierFlagsFromNames(shortcut.at("modifiers").get<std::vector<std::string>>());
        const Json combo =
            Json::array({shortcut.at("keyCode"), carbonModifiers(std::get<std::uint64_t>(flags))});
        if (!recording && !taken.contains(combo))
            expected.insert(combo);
    }
    if (held == expected)
        return std::nullopt;
    return Finding{"hotKeysFollowTheShortcuts",
                   std::string(recording ? "a recorder records" : "no recorder records") +
                       "; stored " + stored.dump() + ", Tuckly holds " + hotKeys.at("held").dump()};
}

// An app seen for the first time gets "New menu-bar apps" as its mode once, unless a mode was
// stored for it before (the user's); from then on only the user changes it.
InvariantChecker::Check InvariantChecker::newAppsGetTheirModeOnce(const Json& state) {
    const Json& defaults = state.at("defaults");
    if (!defaults.is_object())
        return std::nullopt;
    const Json firstSeen = defaults.value("appsFirstSeen", Json::object());
    const Json modes = defaults.value("itemModes", Json::object());
    auto modeIn = [](const Json& table, const std::string& key) {
        return table.contains(key) ? table.at(key).get<std::string>() : std::string("shown");
    };
    std::optional<Finding> finding;
    for (const auto& [key, date] : firstSeen.items()) {
        if (firstSeenBefore_.contains(key)) {
            if (firstSeenBefore_.at(key) != date)
                finding = Finding{"newAppsGetTheirModeOnce", key + " was first seen at " +
                                                                 firstSeenBefore_.at(key).dump() +
                                                                 ", now at " + date.dump()};
            continue;
        }
        if (modes_.contains(key) || firstModes_.contains(key))
            continue;
        const std::string mode = modeIn(modes, key);
        if (modesBefore_.contains(key)) {
            // Stored before the app was ever seen: the user's, and kept.
            if (mode != modeIn(modesBefore_, key))
                finding = Finding{"newAppsGetTheirModeOnce",
                                  key + " had the mode " + modesBefore_.at(key).dump() +
                                      " before it was first seen; now " + mode};
        } else if (mode != newAppMode_ && mode != newAppModeBefore_) {
            finding = Finding{"newAppsGetTheirModeOnce", key + " was first seen with new apps " +
                                                             newAppMode_ + ", and got " + mode};
        }
        firstModes_[key] = mode;
    }
    for (const auto& [key, date] : firstSeenBefore_.items()) {
        if (!firstSeen.contains(key))
            finding = Finding{"newAppsGetTheirModeOnce", key + " was forgotten as seen"};
    }
    for (const auto& [key, mode] : firstModes_) {
        if (!modes_.contains(key) && modeIn(modes, key) != mode)
            finding = Finding{
                "newAppsGetTheirModeOnce",
                key + " got " + mode + " when first seen; now the file has " + modeIn(modes, key)};
    }
    firstSeenBefore_ = firstSeen;
    modesBefore_ = modes;
    return finding;
}

}  // namespace tuckly::walks
