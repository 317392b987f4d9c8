#include "sim/panel/sim_panel_host.h"

#include <algorithm>
#include <utility>

namespace tuckly::sim {

namespace {

// The text without its last character (a whole UTF-8 sequence).
std::string withoutLastCharacter(std::string text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80)
            break;
    }
    return text;
}

// The panel as the window server lists it.
ShownWindow asShownWindow(const PanelDescription& description) {
    ShownWindow panel;
    panel.kind = ShownWindowKind::panel;
    panel.frame = description.frame;
    panel.level = description.level;
    panel.hidesOnDeactivate = description.hidesOnDeactivate;
    return panel;
}

}  // namespace

void SimPanelHost::show(const PanelDescription& description, PanelHandlers handlers) {
    description_ = description;
    handlers_ = std::move(handlers);
    visible_ = true;
    focusedButton_.reset();
    ++showCount_;
    windowServer_.orderFront(asShownWindow(description));
    // makeKeyWindow on a panel that cannot become key does nothing.
    if (description.becomesKey && description.canBecomeKeyWindow) {
        windowServer_.makeKey(ShownWindowKind::panel, 0);
        keyWithoutServer_ = true;
    }
}

void SimPanelHost::update(const PanelDescription& description) {
    if (!visible_)
        return;
    description_ = description;
    if (focusedButton_ && *focusedButton_ >= description.buttons.size())
        focusedButton_.reset();
    windowServer_.update(asShownWindow(description));
}

void SimPanelHost::orderOut() {
    visible_ = false;
    keyWithoutServer_ = false;
    windowServer_.orderOut(ShownWindowKind::panel, 0);
}

bool SimPanelHost::isKey() const {
    if (!isVisible())
        return false;
    if (windowServer_.isLinked())
        return windowServer_.isKey(ShownWindowKind::panel, 0);
    return keyWithoutServer_;
}

bool SimPanelHost::clickItem(int tag) {
    if (!description_)
        return false;
    const auto& buttons = description_->buttons;
    auto found = std::find_if(buttons.begin(), buttons.end(), [tag](const PanelButton& button) {
        return button.isItem() && button.tag == tag;
    });
    return click(found == buttons.end() ? nullptr : &*found);
}

bool SimPanelHost::clickControl(PanelAction action) {
    if (!description_ || action == PanelAction::picked)
        return false;
    const auto& buttons = description_->buttons;
    auto found = std::find_if(buttons.begin(), buttons.end(), [action](const PanelButton& button) {
        return button.action == action;
    });
    return click(found == buttons.end() ? nullptr : &*found);
}

bool SimPanelHost::click(const PanelButton* button) {
    if (!isVisible() || !button || !handlers_.onAction)
        return false;
    // Copies: the action may show the panel again, replacing the description and the handler.
    const auto handler = handlers_.onAction;
    const PanelAction action = button->action;
    const int tag = button->tag;
    handler(action, tag);
    return true;
}

bool SimPanelHost::takesKeys() const {
    return isKey() && description_.has_value();
}

void SimPanelHost::edit(const std::string& text) {
    if (const auto handler = handlers_.onSearchEdited)
        handler(text);
}

bool SimPanelHost::typeText(const std::string& text) {
    if (!takesKeys() || focusedButton_ || !description_->searchField || text.empty())
        return false;
    edit(description_->searchField->text + text);
    return true;
}

bool SimPanelHost::pressKey(TypedKey key) {
    if (!takesKeys())
        return false;
    const PanelDescription& panel = *description_;
    if (key == TypedKey::tab) {
        // The key view loop: the field, then each button, then the field again.
        const std::size_t stops = panel.buttons.size() + (panel.searchField ? 1 : 0);
        if (stops == 0)
            return false;
        const std::size_t next = focusedButton_ ? *focusedButton_ + 1 : 0;
        if (next >= panel.buttons.size())
            focusedButton_ = panel.searchField ? std::nullopt : std::optional<std::size_t>(0);
        else
            focusedButton_ = next;
        return true;
    }
    const auto sendKey = [this](PanelKey panelKey) {
        if (const auto handler = handlers_.onSearchKey)
            handler(panelKey);
        return true;
    };
    if (focusedButton_) {
        if (key == TypedKey::space)
            return click(&panel.buttons[*focusedButton_]);
        if (key == TypedKey::escape)
            return sendKey(PanelKey::escape);
        return false;
    }
    if (!panel.searchField)
        return key == TypedKey::escape && sendKey(PanelKey::escape);
    switch (key) {
        case TypedKey::left:
            return sendKey(PanelKey::left);
        case TypedKey::right:
            return sendKey(PanelKey::right);
        case TypedKey::enter:
            return sendKey(PanelKey::enter);
        case TypedKey::escape:
            return sendKey(PanelKey::escape);
        case TypedKey::space:
            edit(panel.searchField->text + " ");
            return true;
        case TypedKey::deleteBackward:
            if (panel.searchField->text.empty())
                return false;
            edit(withoutLastCharacter(panel.searchField->text));
            return true;
        case TypedKey::tab:
            break;
    }
    return false;
}

}  // namespace tuckly::sim
