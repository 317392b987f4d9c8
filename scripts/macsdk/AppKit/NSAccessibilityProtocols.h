// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@protocol NSAccessibility <NSObject>
@optional
@property(nullable, copy) NSString* accessibilityLabel;
@property(nullable, copy) NSString* accessibilityIdentifier;
@end

NS_ASSUME_NONNULL_END
