// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSView.h>

NS_ASSUME_NONNULL_BEGIN

@interface NSClipView : NSView
- (void)scrollToPoint:(NSPoint)newOrigin;
@end

@interface NSView (NSClipViewSuperview)
- (void)reflectScrolledClipView:(NSClipView*)clipView;
@end

NS_ASSUME_NONNULL_END
