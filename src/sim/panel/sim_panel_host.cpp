#include "sim/panel/sim_panel_host.h"

#include <algorithm>
#include <utility>

namespace tuckly::sim {

void SimPanelHost::show(const PanelDescription& description, ActionHandler onAction) {
    description_ = description;
    onAction_ = std::move(onAction);
    visible_ = true;
    ++showCount_;
    ShownWindow panel;
    panel.kind = ShownWindowKind::panel;
    panel.frame = description.frame;
    panel.level = description.level;
    panel.hidesOnDeactivate = description.hidesOnDeactivate;
    windowServer_.orderFront(panel);
}

void SimPanelHost::orderOut() {
    visible_ = false;
    windowServer_.orderOut(ShownWindowKind::panel, 0);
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
    if (!isVisible() || !button || !onAction_)
        return false;
    // Copies: the action may show the panel again, replacing the description and the handler.
    const ActionHandler handler = onAction_;
    const PanelAction action = button->action;
    const int tag = button->tag;
    handler(action, tag);
    return true;
}

}  // namespace tuckly::sim
