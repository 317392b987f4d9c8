// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <CoreGraphics/CoreGraphics.h>
#include <Foundation/Foundation.h>
#include <AppKit/NSFontDescriptor.h>

NS_ASSUME_NONNULL_BEGIN

typedef NSString* NSImageName NS_TYPED_EXTENSIBLE_ENUM;

APPKIT_EXTERN NSImageName const NSImageNameApplicationIcon;

@class NSImageSymbolConfiguration;

@interface NSImage : NSObject <NSCopying, NSSecureCoding>
+ (nullable NSImage*)imageNamed:(NSImageName)name;
+ (nullable instancetype)imageWithSystemSymbolName:(NSString*)name
                          accessibilityDescription:(nullable NSString*)description
    API_AVAILABLE(macos(11.0));
- (instancetype)initWithSize:(NSSize)size NS_DESIGNATED_INITIALIZER;
- (instancetype)initWithCGImage:(CGImageRef)cgImage size:(NSSize)size;
- (nullable NSImage*)imageWithSymbolConfiguration:(NSImageSymbolConfiguration*)configuration
    API_AVAILABLE(macos(11.0));
@property NSSize size;
// The property "template" by its two accessors: a C++ keyword cannot name a property here.
- (void)setTemplate:(BOOL)isTemplate;
- (BOOL)isTemplate;
@property(nullable, copy) NSString* accessibilityDescription;
@end

API_AVAILABLE(macos(11.0))
@interface NSImageSymbolConfiguration : NSObject <NSCopying, NSSecureCoding>
+ (instancetype)configurationWithPointSize:(CGFloat)pointSize weight:(NSFontWeight)weight;
@end

NS_ASSUME_NONNULL_END
