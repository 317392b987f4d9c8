// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

typedef NSString* NSAccessibilityRole NS_TYPED_EXTENSIBLE_ENUM;
APPKIT_EXTERN NSAccessibilityRole const NSAccessibilityGroupRole;

@protocol NSAccessibility <NSObject>
@optional
@property(nullable, copy) NSString* accessibilityLabel;
@property(nullable, copy) NSString* accessibilityIdentifier;
@property(getter=isAccessibilityElement) BOOL accessibilityElement API_AVAILABLE(macos(10.10));
@property(nullable, copy) NSAccessibilityRole accessibilityRole API_AVAILABLE(macos(10.10));
@property(getter=isAccessibilitySelected)
    BOOL accessibilitySelected API_AVAILABLE(macos(10.10));
@end

NS_ASSUME_NONNULL_END
