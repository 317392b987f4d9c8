// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSControl.h>

NS_ASSUME_NONNULL_BEGIN

@class NSColor;

@interface NSTextField : NSControl
+ (instancetype)labelWithString:(NSString*)stringValue API_AVAILABLE(macos(10.12));
+ (instancetype)wrappingLabelWithString:(NSString*)stringValue API_AVAILABLE(macos(10.12));
@property(nullable, copy) NSColor* textColor;
@property CGFloat preferredMaxLayoutWidth;
@property(nullable, copy) NSString* placeholderString API_AVAILABLE(macos(10.10));
@end

@protocol NSTextFieldDelegate <NSControlTextEditingDelegate>
@end

NS_ASSUME_NONNULL_END
