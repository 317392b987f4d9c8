#pragma once

// The second row: a small floating strip under the toggle with three control buttons and one
// button per hidden item. It closes itself on any of its buttons and on any mouse-down in
// another app. The status controller owns the one instance for the app's lifetime and wires
// its callbacks. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "menubar/item_model.h"
#include "platform/event_monitors.h"
#include "platform/geometry.h"
#include "platform/panel_host.h"
#include "row/row_entry.h"
#include "row/row_layout.h"
#include "row/row_search.h"

namespace tuckly {

// How the row was opened: by the pointer (a right-click), or from the keyboard, when it takes
// the keys and shows its search field.
enum class RowOpening { pointer, keyboard };

class RowPanel : public std::enable_shared_from_this<RowPanel> {
  public:
    struct Services {
        PanelHost& host;
        EventMonitors& eventMonitors;
        TextMetrics& textMetrics;
        Images& images;
        Localization& localization;
    };

    // Held in a shared_ptr so that the outside-click monitor and the buttons can refer to the
    // panel weakly. Every callback starts as doing nothing.
    static std::shared_ptr<RowPanel> create(Services services);
    // A global monitor outlives its token until removed: the panel removes its own.
    ~RowPanel();
    RowPanel(const RowPanel&) = delete;
    RowPanel& operator=(const RowPanel&) = delete;

    std::function<void(const BarApp& app, int index)> onPick = [](const BarApp&, int) {};
    std::function<void()> onShowAll = [] {};
    // Set by the caller before show: chooses the first control button's symbol and title.
    bool allShown = false;
    std::function<void()> onSettings = [] {};
    std::function<void()> onQuit = [] {};

    // Rebuilds the whole content for entries (already in display order) and shows it under
    // the toggle. screen: the frame of the toggle's screen; anchor: the toggle's window frame;
    // both in global bottom-left points. Also when the row is already shown, in which case the
    // monitor it holds is removed before a new one is installed, so none is ever leaked.
    // Opened from the keyboard, the row takes the keys (without activating the app) with an
    // empty search.
    void show(std::vector<RowEntry> entries, const ScreenRect& screen, const ScreenRect& anchor,
              RowOpening opening = RowOpening::pointer);

    // Removes the outside-click monitor, if any, and orders the panel out. Safe when hidden.
    void dismiss();

    bool isVisible() const { return services_.host.isVisible(); }

    // The buttons' actions. Each closes the row before its callback runs.
    void showAllTapped();
    void settingsTapped();
    void quitTapped();
    // picked: reads the sender's tag; a tag that indexes no entry is ignored and the row stays.
    void picked(int senderTag);

    // The search field's edits and keys, while the row is open from the keyboard: the row
    // filters and highlights as its search decides, picks as a click does and closes on the
    // search's word.
    void searchEdited(const std::string& text);
    void searchKey(PanelKey key);

    const std::vector<RowEntry>& entries() const { return entries_; }
    // The search over the entries; meaningful while the row is open from the keyboard.
    const RowSearch& search() const { return search_; }
    bool isSearching() const { return searching_; }
    bool hasOutsideMonitor() const { return outsideMonitor_ != nullptr; }

    static constexpr std::uint64_t kOutsideClickMask =
        event_mask::leftMouseDown | event_mask::rightMouseDown;  // 10

  private:
    explicit RowPanel(Services services) : services_(services) {}
    void perform(PanelAction action, int senderTag);
    void installOutsideMonitor();
    PanelDescription describe() const;
    void follow(RowOutcome outcome);

    Services services_;
    EventMonitorToken outsideMonitor_;
    std::vector<RowEntry> entries_;
    ScreenRect screen_;
    ScreenRect anchor_;
    bool searching_ = false;
    RowSearch search_;
};

}  // namespace tuckly
