#include "mac/mac_alerts.h"

#import <AppKit/AppKit.h>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

int MacAlerts::runModal(const AlertDescription& description) {
    @autoreleasepool {
        NSAlert* alert = [[NSAlert alloc] init];
        alert.messageText = toNSString(description.messageText);
        alert.informativeText = toNSString(description.informativeText);
        // With no button added, NSAlert shows its own single "OK".
        for (const std::string& title : description.buttons)
            [alert addButtonWithTitle:toNSString(title)];
        if (description.destructiveButton) {
            const auto index = static_cast<NSUInteger>(*description.destructiveButton);
            if (*description.destructiveButton >= 0 && index < alert.buttons.count)
                alert.buttons[index].hasDestructiveAction = YES;
        }
        // Return moves to the default button; a destructive first button keeps ⌘D of its own.
        const auto defaultIndex = static_cast<NSUInteger>(description.defaultButton);
        if (description.defaultButton > 0 && defaultIndex < alert.buttons.count) {
            alert.buttons[0].keyEquivalent = @"d";
            alert.buttons[0].keyEquivalentModifierMask = NSEventModifierFlagCommand;
            alert.buttons[defaultIndex].keyEquivalent = @"\r";
        }
        // NSAlertFirstButtonReturn + the index, as the port counts its answers.
        return static_cast<int>([alert runModal]);
    }
}

}  // namespace tuckly::mac
