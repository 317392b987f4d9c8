// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSResponder.h>
#include <AppKit/NSGraphics.h>

NS_ASSUME_NONNULL_BEGIN

@class NSScreen;
@class NSColor, NSView, NSViewController;

typedef NS_OPTIONS(NSUInteger, NSWindowStyleMask){
    NSWindowStyleMaskBorderless = 0,
    NSWindowStyleMaskTitled = 1 << 0,
    NSWindowStyleMaskClosable = 1 << 1,
    NSWindowStyleMaskMiniaturizable = 1 << 2,
    NSWindowStyleMaskResizable = 1 << 3,
    NSWindowStyleMaskNonactivatingPanel = 1 << 7,
};

typedef NS_OPTIONS(NSUInteger, NSWindowCollectionBehavior){
    NSWindowCollectionBehaviorDefault = 0,
    NSWindowCollectionBehaviorCanJoinAllSpaces = 1 << 0,
    NSWindowCollectionBehaviorMoveToActiveSpace = 1 << 1,
    NSWindowCollectionBehaviorManaged = 1 << 2,
    NSWindowCollectionBehaviorTransient = 1 << 3,
    NSWindowCollectionBehaviorStationary = 1 << 4,
    NSWindowCollectionBehaviorParticipatesInCycle = 1 << 5,
    NSWindowCollectionBehaviorIgnoresCycle = 1 << 6,
    NSWindowCollectionBehaviorFullScreenPrimary = 1 << 7,
    NSWindowCollectionBehaviorFullScreenAuxiliary = 1 << 8,
};

typedef NSInteger NSWindowLevel NS_TYPED_EXTENSIBLE_ENUM;

@interface NSWindow : NSResponder
@property(readonly) NSRect frame;
@property(nullable, readonly, strong) NSScreen* screen;
+ (instancetype)windowWithContentViewController:(NSViewController*)contentViewController
    API_AVAILABLE(macos(10.10));
- (instancetype)initWithContentRect:(NSRect)contentRect
                          styleMask:(NSWindowStyleMask)style
                            backing:(NSBackingStoreType)backingStoreType
                              defer:(BOOL)flag NS_DESIGNATED_INITIALIZER;
@property(copy) NSString* title;
@property NSWindowStyleMask styleMask;
@property(getter=isReleasedWhenClosed) BOOL releasedWhenClosed;
@property NSWindowLevel level;
@property(getter=isOpaque) BOOL opaque;
@property(null_resettable, copy) NSColor* backgroundColor;
@property BOOL hasShadow;
@property BOOL hidesOnDeactivate;
@property NSWindowCollectionBehavior collectionBehavior;
@property(readonly) BOOL canBecomeKeyWindow;
@property(nullable, strong) __kindof NSView* contentView;
@property(nullable, strong) NSViewController* contentViewController API_AVAILABLE(macos(10.10));
@property(getter=isVisible, readonly) BOOL visible;
- (void)setFrame:(NSRect)frameRect display:(BOOL)flag;
- (void)center;
- (void)makeKeyAndOrderFront:(nullable id)sender;
- (void)makeKeyWindow;
@property(getter=isKeyWindow, readonly) BOOL keyWindow;
@property(nullable, readonly, weak) NSResponder* firstResponder;
- (BOOL)makeFirstResponder:(nullable NSResponder*)responder;
- (void)orderFrontRegardless;
- (void)orderOut:(nullable id)sender;
- (void)close;
@end

NS_ASSUME_NONNULL_END
