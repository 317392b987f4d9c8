// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <AppKit/NSResponder.h>
#include <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@class NSApplication, NSEvent, NSNotification, NSWindow;

typedef NSInteger NSModalResponse;

@protocol NSApplicationDelegate <NSObject>
@optional
- (void)applicationDidFinishLaunching:(NSNotification*)notification;
- (void)applicationWillTerminate:(NSNotification*)notification;
- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender;
@end

@interface NSApplication : NSResponder
@property(class, readonly, strong) __kindof NSApplication* sharedApplication;
@property(nullable, weak) id<NSApplicationDelegate> delegate;
- (void)run;
- (void)terminate:(nullable id)sender;
- (void)activateIgnoringOtherApps:(BOOL)ignoreOtherApps;
@property(nullable, readonly, strong) NSEvent* currentEvent;
@property(readonly, copy) NSArray<NSWindow*>* windows;
@end

APPKIT_EXTERN __kindof NSApplication* _Null_unspecified NSApp;

NS_ASSUME_NONNULL_END
