#pragma once

// The application object (NSApplication) and its delegate.

#include <cstdint>
#include <optional>

#include "platform/geometry.h"

namespace tuckly {

enum class EventType : int {
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    rightMouseUp = 4,
    mouseMoved = 5,
    keyDown = 10,  // the toggle pressed from the keyboard
};

namespace event_mask {
inline constexpr std::uint64_t leftMouseDown = 1u << 1;   // 0x2
inline constexpr std::uint64_t leftMouseUp = 1u << 2;     // 0x4
inline constexpr std::uint64_t rightMouseDown = 1u << 3;  // 0x8
inline constexpr std::uint64_t rightMouseUp = 1u << 4;    // 0x10
inline constexpr std::uint64_t mouseMoved = 1u << 5;      // 0x20
inline constexpr std::uint64_t keyDown = 1u << 10;        // 0x400
}  // namespace event_mask

namespace modifier_flag {
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;
}  // namespace modifier_flag

struct Event {
    EventType type = EventType::leftMouseUp;
    std::uint64_t modifierFlags = 0;
    // Where the pointer was (locationInWindow of an event without a window, which is every
    // event a global monitor sees): global bottom-left points. Reading it asks the system
    // nothing, unlike mouseLocation.
    ScreenPoint location{};
};

class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() = 0;
    virtual void applicationWillTerminate() = 0;
    virtual bool applicationShouldTerminateAfterLastWindowClosed() = 0;
};

class Application {
  public:
    virtual ~Application() = default;
    // setDelegate: (the application does not own it).
    virtual void setDelegate(ApplicationDelegate* delegate) = 0;
    // run: delivers applicationDidFinishLaunching, then events, timers and main-queue work.
    // On macOS it never returns: terminate: ends the process. So nothing the app needs may
    // follow the call; work for the end of the run belongs in applicationWillTerminate. (The
    // simulator's run returns after terminate, which the app must not count on.)
    virtual void run() = 0;
    // terminate: calls the delegate's applicationWillTerminate, then the process exits (on
    // macOS, from inside this call: nothing after it runs). Main thread.
    virtual void terminate() = 0;
    virtual void activateIgnoringOtherApps() = 0;
    // The event being dispatched now (currentEvent), none outside event handling.
    virtual std::optional<Event> currentEvent() const = 0;
};

}  // namespace tuckly
