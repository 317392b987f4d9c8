#include "sim/model/modal_ui.h"

#include <algorithm>

namespace tuckly::sim {

namespace {
constexpr const char* kDefaultButton = "OK";

std::optional<std::size_t> indexOf(const std::vector<std::string>& titles,
                                   const std::string& title) {
    auto found = std::find(titles.begin(), titles.end(), title);
    if (found == titles.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - titles.begin());
}

std::optional<std::size_t> choosableEntry(const std::vector<MenuEntryRecord>& entries,
                                          const std::string& title) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].isSeparator && entries[i].isEnabled && entries[i].title == title)
            return i;
    }
    return std::nullopt;
}

std::string quoted(const std::vector<std::string>& titles) {
    std::string text;
    for (const auto& title : titles)
        text += (text.empty() ? "\"" : ", \"") + title + "\"";
    return text;
}
}  // namespace

int AlertRecord::returnCode() const {
    if (aborted || !answer)
        return kAlertAbortedReturn;
    auto index = indexOf(buttons, *answer);
    return kAlertFirstButtonReturn + static_cast<int>(index.value_or(0));
}

const std::string& AlertRecord::defaultButton() const {
    const auto index = static_cast<std::size_t>(alert.defaultButton);
    return alert.defaultButton > 0 && index < buttons.size() ? buttons[index] : buttons.front();
}

std::vector<std::string> MenuRecord::titles() const {
    std::vector<std::string> titles;
    for (const auto& entry : entries)
        titles.push_back(entry.isSeparator ? "-" : entry.title);
    return titles;
}

std::optional<std::string> MenuRecord::chosenTitle() const {
    if (!chosenEntry)
        return std::nullopt;
    return entries.at(*chosenEntry).title;
}

std::size_t ModalUi::showAlert(pid_t process, const AlertDescription& alert, TimePoint now) {
    AlertRecord record;
    record.process = process;
    record.alert = alert;
    record.buttons =
        alert.buttons.empty() ? std::vector<std::string>{kDefaultButton} : alert.buttons;
    record.shownAt = now;
    if (!queuedAnswers_.empty()) {
        std::string answer = std::move(queuedAnswers_.front());
        queuedAnswers_.pop_front();
        if (indexOf(record.buttons, answer))
            record.answer = std::move(answer);
        else
            record.rejectedAnswer = std::move(answer);
    }
    return alerts_.add(std::move(record), [](const AlertRecord& shown) { return !shown.isOpen(); });
}

std::optional<std::size_t> ModalUi::openAlert() const {
    return alerts_.newestWhere([](const AlertRecord& alert) { return alert.isOpen(); });
}

CommandError ModalUi::answerAlert(const std::string& buttonTitle) {
    auto open = openAlert();
    if (!open) {
        queuedAnswers_.push_back(buttonTitle);
        return std::nullopt;
    }
    AlertRecord& record = alerts_.at(*open);
    if (!indexOf(record.buttons, buttonTitle))
        return "the open alert has no button \"" + buttonTitle +
               "\" (its buttons: " + quoted(record.buttons) + ")";
    record.answer = buttonTitle;
    return std::nullopt;
}

void ModalUi::answerAutomatically(std::size_t number) {
    AlertRecord& record = alerts_.at(number);
    if (!record.isOpen())
        return;
    record.answer = record.defaultButton();
    record.answeredAutomatically = true;
}

void ModalUi::abortAlert(std::size_t number) {
    AlertRecord& record = alerts_.at(number);
    if (record.isOpen())
        record.aborted = true;
}

std::size_t ModalUi::openMenu(pid_t process, const Menu& menu, TimePoint now) {
    MenuRecord record;
    record.process = process;
    record.openedAt = now;
    for (const auto& item : menu.items)
        record.entries.push_back(
            MenuEntryRecord{item.title, item.keyEquivalent, item.isSeparator, item.isChoosable()});
    if (!queuedChoices_.empty()) {
        std::string choice = std::move(queuedChoices_.front());
        queuedChoices_.pop_front();
        if (auto entry = choosableEntry(record.entries, choice))
            record.chosenEntry = entry;
        else
            record.rejectedChoice = std::move(choice);
    }
    return menus_.add(std::move(record), [](const MenuRecord& opened) { return !opened.isOpen(); });
}

std::optional<std::size_t> ModalUi::openMenuIndex() const {
    return menus_.newestWhere([](const MenuRecord& menu) { return menu.isOpen(); });
}

CommandError ModalUi::chooseMenuItem(const std::string& title) {
    auto open = openMenuIndex();
    if (!open) {
        queuedChoices_.push_back(title);
        return std::nullopt;
    }
    MenuRecord& record = menus_.at(*open);
    auto entry = choosableEntry(record.entries, title);
    if (!entry) {
        std::vector<std::string> titles;
        for (const auto& e : record.entries) {
            if (!e.isSeparator && e.isEnabled)
                titles.push_back(e.title);
        }
        return "the open menu has no entry \"" + title +
               "\" that can be chosen (its entries: " + quoted(titles) + ")";
    }
    record.chosenEntry = entry;
    return std::nullopt;
}

CommandError ModalUi::dismissMenu() {
    auto open = openMenuIndex();
    if (!open)
        return "no menu is open";
    dismissMenu(*open);
    return std::nullopt;
}

void ModalUi::dismissMenu(std::size_t number) {
    MenuRecord& record = menus_.at(number);
    if (record.isOpen())
        record.dismissed = true;
}

void ModalUi::abortOpenUiOf(pid_t process) {
    for (auto& alert : alerts_.records()) {
        if (alert.process == process && alert.isOpen())
            alert.aborted = true;
    }
    for (auto& menu : menus_.records()) {
        if (menu.process == process && menu.isOpen())
            menu.dismissed = true;
    }
}

}  // namespace tuckly::sim
