// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSAccessibilityProtocols.h>
#include <AppKit/NSResponder.h>

NS_ASSUME_NONNULL_BEGIN

@class NSWindow;
@class CALayer;

@interface NSView : NSResponder <NSAccessibility>
@property(nullable, readonly, weak) NSWindow* window;
@property(nullable, copy) NSString* toolTip;
- (instancetype)initWithFrame:(NSRect)frameRect NS_DESIGNATED_INITIALIZER;
@property NSRect frame;
@property NSRect bounds;
- (void)setFrameSize:(NSSize)newSize;
@property(copy) NSArray<__kindof NSView*>* subviews;
- (void)addSubview:(NSView*)view;
- (void)removeFromSuperview;
@property(readonly, getter=isFlipped) BOOL flipped;
- (void)drawRect:(NSRect)dirtyRect;
@property BOOL wantsLayer;
@property(nullable, strong) CALayer* layer;
@property(readonly) NSInteger tag;
@end

NS_ASSUME_NONNULL_END
