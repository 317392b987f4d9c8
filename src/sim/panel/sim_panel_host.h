#pragma once

// The simulated desktop's floating panel: it keeps the description it shows, as the window
// server keeps an NSPanel's views, and lets a test or a script click its buttons. While shown
// it is on the window server's list, at its frame and level.

#include <optional>

#include "platform/panel_host.h"
#include "sim/model/shown_windows.h"

namespace tuckly::sim {

class SimPanelHost final : public PanelHost {
  public:
    // A panel that the window server does not list (a host on its own, in a test).
    SimPanelHost() = default;
    explicit SimPanelHost(ShownWindowsLink windowServer) : windowServer_(windowServer) {}

    void show(const PanelDescription& description, ActionHandler onAction) override;
    void orderOut() override;
    // NSWindow isVisible: not while the panel is off screen because its app is inactive.
    bool isVisible() const override {
        return visible_ && !windowServer_.isHiddenWhileInactive(ShownWindowKind::panel, 0);
    }

    // The last description shown, kept after orderOut (a hidden panel keeps its views); none
    // before the first show.
    const std::optional<PanelDescription>& description() const { return description_; }
    // How many times the panel was shown, so a test can tell a rebuild from no change.
    int showCount() const { return showCount_; }

    // Clicks the item button with this tag, or the control button with this action, as a
    // user would: only on a visible panel and only on a button it holds. False when there is
    // no such button to click.
    bool clickItem(int tag);
    bool clickControl(PanelAction action);

  private:
    bool click(const PanelButton* button);

    ShownWindowsLink windowServer_;
    bool visible_ = false;
    std::optional<PanelDescription> description_;
    ActionHandler onAction_;
    int showCount_ = 0;
};

}  // namespace tuckly::sim
