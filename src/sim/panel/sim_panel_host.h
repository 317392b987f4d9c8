#pragma once

// The simulated desktop's floating panel: it keeps the description it shows, as the window
// server keeps an NSPanel's views, and lets a test or a script click its buttons and type into
// it. While shown it is on the window server's list, at its frame and level.

#include <optional>
#include <string>

#include "platform/panel_host.h"
#include "sim/model/shown_windows.h"

namespace tuckly::sim {

// The keys a person presses on the panel besides typing text.
enum class TypedKey { left, right, enter, escape, tab, space, deleteBackward };

class SimPanelHost final : public PanelHost {
  public:
    // A panel that the window server does not list (a host on its own, in a test).
    SimPanelHost() = default;
    explicit SimPanelHost(ShownWindowsLink windowServer) : windowServer_(windowServer) {}

    void show(const PanelDescription& description, PanelHandlers handlers) override;
    void update(const PanelDescription& description) override;
    void orderOut() override;
    // NSWindow isVisible: not while the panel is off screen because its app is inactive.
    bool isVisible() const override {
        return visible_ && !windowServer_.isHiddenWhileInactive(ShownWindowKind::panel, 0);
    }
    // Whether the panel is the key window. A panel on its own (no window server) holds the key
    // from a show that asks for it until it is ordered out.
    bool isKey() const;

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

    // Typing, only while the panel is the key window. Text goes into the search field when it
    // has the focus; false when nothing took it. Keys act as AppKit's do: the search field
    // hands Left, Right, Return and Escape on and edits with Space and Delete; Tab moves the
    // focus along the field and the buttons, in their order, and back round; a focused button
    // is pressed by Space, and Escape is the panel's cancel wherever the focus is. False when
    // the key did nothing.
    bool typeText(const std::string& text);
    bool pressKey(TypedKey key);
    // The button that has the keyboard focus, as its position in the description's buttons;
    // none while the search field has it.
    std::optional<std::size_t> focusedButton() const { return focusedButton_; }

  private:
    bool click(const PanelButton* button);
    bool takesKeys() const;
    void edit(const std::string& text);

    ShownWindowsLink windowServer_;
    bool visible_ = false;
    bool keyWithoutServer_ = false;
    std::optional<PanelDescription> description_;
    PanelHandlers handlers_;
    int showCount_ = 0;
    std::optional<std::size_t> focusedButton_;
};

}  // namespace tuckly::sim
