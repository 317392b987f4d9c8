// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@class NSMenu, NSStatusBar, NSStatusBarButton;

typedef NSString* NSStatusItemAutosaveName;

@interface NSStatusItem : NSObject
@property(readonly, weak) NSStatusBar* statusBar;
@property CGFloat length;
@property(nullable, strong) NSMenu* menu;
@property(readonly, strong, nullable) NSStatusBarButton* button API_AVAILABLE(macos(10.10));
@property(null_resettable, copy) NSStatusItemAutosaveName autosaveName API_AVAILABLE(macos(10.12));
@end

NS_ASSUME_NONNULL_END
