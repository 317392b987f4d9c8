#pragma once

// What the user sees of Tuckly's modal interface: the alerts shown and the menus opened (the
// latest kRecordsKept of each, and every one still open), with the answers given, and the
// answers queued for alerts and menus not shown yet. An alert or a
// menu stays open (its modal loop running in the app) until it is answered; answers given while
// none is open wait, in order, for the next one. Main thread only.

#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/alert.h"
#include "platform/status_bar.h"
#include "platform/time.h"
#include "sim/model/command_error.h"
#include "sim/model/recent_records.h"

namespace tuckly::sim {

// runModal's answer when the app terminated while the alert was open (NSModalResponseAbort).
inline constexpr int kAlertAbortedReturn = -1001;

struct AlertRecord {
    pid_t process = 0;
    AlertDescription alert;
    std::vector<std::string> buttons;  // as shown: the description's, or the single "OK"
    TimePoint shownAt;
    std::optional<std::string> answer;  // the chosen button's title
    // The app's loop ran out of input (nobody will ever answer): dismissed with the default
    // button, as a Return would.
    bool answeredAutomatically = false;
    bool aborted = false;  // the app terminated while the alert was open
    // A queued answer that named no button of this alert; the alert stayed open.
    std::optional<std::string> rejectedAnswer;

    bool isOpen() const { return !answer && !aborted; }
    // The button Return presses: the description's default, the first when it names none.
    const std::string& defaultButton() const;
    // kAlertFirstButtonReturn + the chosen button's index; kAlertAbortedReturn when aborted.
    int returnCode() const;
};

struct MenuEntryRecord {
    std::string title;
    std::string keyEquivalent;
    bool isSeparator = false;
    bool isEnabled = true;
    friend bool operator==(const MenuEntryRecord&, const MenuEntryRecord&) = default;
};

struct MenuRecord {
    pid_t process = 0;
    std::vector<MenuEntryRecord> entries;
    TimePoint openedAt;
    std::optional<std::size_t> chosenEntry;  // index into entries
    bool dismissed = false;                  // closed without a choice
    std::optional<std::string> rejectedChoice;

    bool isOpen() const { return !chosenEntry && !dismissed; }
    std::vector<std::string> titles() const;  // the entries' titles, "-" for a separator
    std::optional<std::string> chosenTitle() const;
};

class ModalUi {
  public:
    // Every menu and alert of a day's use would otherwise be kept (a menu each time Settings
    // is opened from the toggle).
    static constexpr std::size_t kRecordsKept = 64;

    // Alerts, known by their number in the order shown. show consumes the next queued answer
    // when it names one of the alert's buttons.
    std::size_t showAlert(pid_t process, const AlertDescription& alert, TimePoint now);
    const std::deque<AlertRecord>& alerts() const { return alerts_.records(); }
    const AlertRecord& alert(std::size_t number) const { return alerts_.at(number); }
    // The innermost alert still open, if any.
    std::optional<std::size_t> openAlert() const;
    // Answers the open alert, or queues the answer for the next one. An error for a title that
    // is not one of the open alert's buttons.
    CommandError answerAlert(const std::string& buttonTitle);
    void answerAutomatically(std::size_t number);
    void abortAlert(std::size_t number);
    std::size_t queuedAlertAnswers() const { return queuedAnswers_.size(); }

    // Menus, known by their number in the order opened. open consumes the next queued choice
    // when it names an entry of the menu.
    std::size_t openMenu(pid_t process, const Menu& menu, TimePoint now);
    const std::deque<MenuRecord>& menus() const { return menus_.records(); }
    const MenuRecord& menu(std::size_t number) const { return menus_.at(number); }
    std::optional<std::size_t> openMenuIndex() const;
    // Chooses an entry of the open menu by title, or queues the choice for the next menu. An
    // error for a title that names no entry (separators cannot be chosen).
    CommandError chooseMenuItem(const std::string& title);
    CommandError dismissMenu();
    void dismissMenu(std::size_t number);

    // Closes what a terminating process still had open.
    void abortOpenUiOf(pid_t process);

  private:
    RecentRecords<AlertRecord> alerts_{kRecordsKept};
    RecentRecords<MenuRecord> menus_{kRecordsKept};
    std::deque<std::string> queuedAnswers_;
    std::deque<std::string> queuedChoices_;
};

}  // namespace tuckly::sim
