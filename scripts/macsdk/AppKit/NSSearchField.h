// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSTextField.h>

NS_ASSUME_NONNULL_BEGIN

API_AVAILABLE(macos(10.11))
@protocol NSSearchFieldDelegate <NSTextFieldDelegate>
@end

@interface NSSearchField : NSTextField
@property(nullable, weak) id<NSSearchFieldDelegate> delegate API_AVAILABLE(macos(10.11));
@end

NS_ASSUME_NONNULL_END
