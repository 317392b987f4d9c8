#pragma once

// Modal alerts (NSAlert runModal).

#include <optional>
#include <string>
#include <vector>

namespace tuckly {

inline constexpr int kAlertFirstButtonReturn = 1000;

struct AlertDescription {
    std::string messageText;
    std::string informativeText;
    // In order, the first in the primary place. Empty: the platform's single button ("OK").
    std::vector<std::string> buttons;
    // The index of a button marked destructive (hasDestructiveAction), if any.
    std::optional<int> destructiveButton;
    // The index of the button Return presses. A destructive action's alert makes it Cancel, so
    // that the destructive button takes a deliberate click.
    int defaultButton = 0;
    friend bool operator==(const AlertDescription&, const AlertDescription&) = default;
};

class Alerts {
  public:
    virtual ~Alerts() = default;
    // Blocks in a modal loop until answered (other main-queue work keeps running, as in
    // AppKit's modal run loop) and returns kAlertFirstButtonReturn + the button's index.
    virtual int runModal(const AlertDescription& alert) = 0;
};

}  // namespace tuckly
