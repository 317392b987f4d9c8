// The toggle: its configuration, the dispatch of its clicks and its icon.

#include "platform/platform.h"
#include "status/status_controller.h"
#include "status/toggle_label.h"

namespace tuckly {

namespace {

constexpr const char* kHiddenSymbol = "ellipsis.rectangle";
constexpr const char* kShownSymbol = "ellipsis.rectangle.fill";

}  // namespace

void StatusController::configureToggle() {
    toggleItem_->setAutosaveName(kToggleAutosaveName);
    StatusBarButton* button = toggleItem_->button();
    if (!button)
        return;
    button->setAction(weakly(shared_from_this(), [](StatusController& self) { self.clicked(); }));
    button->sendActionOn(kToggleActionMask);
    button->setAccessibilityIdentifier(kToggleAccessibilityIdentifier);
}

// The first matching rule wins. Command and shift change nothing; an option-right-click is an
// option-click. A press from the keyboard with control or option acts as such a click.
void StatusController::clicked() {
    const std::optional<Event> event = platform_.application.currentEvent();
    const std::uint64_t flags = event ? event->modifierFlags : 0;

    if (flags & modifier_flag::control) {
        showMenu();
        return;
    }
    if (isStopping())
        return;  // uninstalling: only the menu's window entries and Quit still act
    if (row_->isVisible()) {
        row_->dismiss();
        return;
    }
    if (flags & modifier_flag::option) {
        if (showingAll())
            hideItems();
        else
            showEverything();
        return;
    }
    if (event && event->type == EventType::rightMouseUp) {
        row_->openAfterHiding(RowOpening::pointer);
        return;
    }
    // Pressed from the keyboard, the toggle opens what a keyboard can work: the row, with its
    // search, and its control buttons for everything a click would do.
    if (event && event->type == EventType::keyDown) {
        row_->openAfterHiding(RowOpening::keyboard);
        return;
    }
    if (isHidden())
        showItems();
    else
        hideItems();
}

void StatusController::updateIcon() {
    StatusBarButton* button = toggleItem_->button();
    if (!button)
        return;
    // The description names what a left-click will do; the Shown and Everything-shown states
    // look the same.
    const std::string description = text(isHidden() ? "Show hidden items" : "Hide items");
    std::optional<Image> image =
        platform_.images.systemSymbol(isHidden() ? kHiddenSymbol : kShownSymbol, description);
    if (image)
        image->isTemplate = true;
    button->setImage(std::move(image));
    button->setAccessibilityLabel(
        toggleAccessibilityLabel(platform_.localization, isHidden(), showingAll()));
    button->setToolTip(description + "\n" +
                       text("Right-click: second row · ⌥-click: show everything · ⌃-click: menu"));
}

}  // namespace tuckly
