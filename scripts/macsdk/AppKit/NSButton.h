// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSControl.h>
#include <AppKit/NSButtonCell.h>
#include <AppKit/NSCell.h>
#include <AppKit/NSEvent.h>

NS_ASSUME_NONNULL_BEGIN

@class NSImage;
@class NSAttributedString, NSColor;

@interface NSButton : NSControl
@property(nullable, strong) NSImage* image;
+ (instancetype)buttonWithTitle:(NSString*)title
                         target:(nullable id)target
                         action:(nullable SEL)action API_AVAILABLE(macos(10.12));
@property(copy) NSString* title;
@property(copy) NSAttributedString* attributedTitle;
@property NSImageScaling imageScaling API_AVAILABLE(macos(10.5));
@property(nullable, copy) NSColor* contentTintColor API_AVAILABLE(macos(10.14));
@property(getter=isBordered) BOOL bordered;
@property NSBezelStyle bezelStyle;
@property BOOL hasDestructiveAction API_AVAILABLE(macos(11.0));
@property(copy) NSString* keyEquivalent;
@property NSEventModifierFlags keyEquivalentModifierMask;
@end

NS_ASSUME_NONNULL_END
