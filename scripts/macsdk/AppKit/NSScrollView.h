// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSClipView.h>
#include <AppKit/NSView.h>

NS_ASSUME_NONNULL_BEGIN

@interface NSScrollView : NSView
@property(nullable, strong) __kindof NSView* documentView;
@property(strong) NSClipView* contentView;
@property BOOL hasVerticalScroller;
@end

NS_ASSUME_NONNULL_END
