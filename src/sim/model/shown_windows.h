#pragma once

// The windows an app process puts on screen itself (Tuckly's floating panel, its Settings and
// Welcome windows), as the window server records them. A process's window hosts report each
// window as it comes to the front, changes or leaves the screen; the window server lists them
// with every other window, so the window list, the screen capture and the routing of the
// pointer all see them where the person does.
//
// Safe from any thread.

#include <sys/types.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace tuckly::sim {

enum class ShownWindowKind { panel, window };

struct ShownWindow {
    pid_t owner = 0;
    ShownWindowKind kind = ShownWindowKind::window;
    int number = 0;    // tells apart the owner's windows of one kind
    ScreenRect frame;  // global bottom-left points, as AppKit sets a window's frame
    int level = 0;     // the window level (NSWindowLevel)
    std::optional<std::string> title;
    bool hidesOnDeactivate = false;  // NSWindow's default; an NSPanel's is true

    friend bool operator==(const ShownWindow&, const ShownWindow&) = default;
};

class ShownWindows {
  public:
    // The window comes on screen, or if it is on screen already, moves in front of every
    // other window recorded, with its new frame and title.
    void orderFront(const ShownWindow& window);
    // A window on screen takes a new frame or title and keeps its place; nothing for a window
    // not on screen.
    void update(const ShownWindow& window);
    void orderOut(pid_t owner, ShownWindowKind kind, int number);
    // Every window of a process (the process ends).
    void removeAllOf(pid_t owner);

    // The app stops being the active one: its windows that hide on deactivation leave the
    // screen, to come back in front when it is active again (ordered front meanwhile, one comes
    // back at once).
    void appDeactivated(pid_t owner);
    void appActivated(pid_t owner);
    bool isHiddenWhileInactive(pid_t owner, ShownWindowKind kind, int number) const;

    // The windows on screen, the one ordered front last first.
    std::vector<ShownWindow> frontToBack() const;

    // The window becomes the key window, the one typing goes to. Making a window key does not
    // activate its app: a non-activating panel takes the keys and the app's other windows stay
    // where they are. When the key window leaves the screen, the key goes back to the window
    // that held it before, if that one is still on screen (as it does when a panel closes).
    void makeKey(pid_t owner, ShownWindowKind kind, int number);
    // The key window: none when no window on screen holds the key.
    std::optional<ShownWindow> keyWindow() const;

  private:
    struct WindowId {
        pid_t owner;
        ShownWindowKind kind;
        int number;
        friend bool operator==(const WindowId&, const WindowId&) = default;
    };

    mutable std::mutex mutex_;
    std::vector<ShownWindow> windows_;  // front first
    std::vector<ShownWindow> hiddenWhileInactive_;
    std::vector<WindowId> keyHistory_;  // the key window last, those that held it before it
};

// One process's hand on the record, as its window hosts hold it: every call is about that
// process's windows. Made without a record (a host on its own, in a test), it records nothing.
class ShownWindowsLink {
  public:
    ShownWindowsLink() = default;
    ShownWindowsLink(ShownWindows& record, pid_t owner) : record_(&record), owner_(owner) {}

    void orderFront(ShownWindow window) const;
    void update(ShownWindow window) const;
    void orderOut(ShownWindowKind kind, int number) const;
    bool isHiddenWhileInactive(ShownWindowKind kind, int number) const;
    void makeKey(ShownWindowKind kind, int number) const;
    bool isKey(ShownWindowKind kind, int number) const;
    // Whether there is a record to report to.
    bool isLinked() const { return record_ != nullptr; }

  private:
    ShownWindows* record_ = nullptr;
    pid_t owner_ = 0;
};

}  // namespace tuckly::sim
