// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSCell.h>
#include <AppKit/NSControl.h>

NS_ASSUME_NONNULL_BEGIN

@class NSColor, NSImage;

@interface NSImageView : NSControl
+ (instancetype)imageViewWithImage:(NSImage*)image API_AVAILABLE(macos(10.12));
@property(nullable, strong) NSImage* image;
@property NSImageScaling imageScaling;
@property(nullable, copy) NSColor* contentTintColor API_AVAILABLE(macos(10.14));
@end

NS_ASSUME_NONNULL_END
