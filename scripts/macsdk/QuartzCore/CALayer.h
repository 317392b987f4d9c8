// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <CoreGraphics/CGColor.h>

NS_ASSUME_NONNULL_BEGIN

@interface CALayer : NSObject <NSSecureCoding>
@property CGFloat cornerRadius;
@property BOOL masksToBounds;
@property(nullable) CGColorRef backgroundColor;
@end

NS_ASSUME_NONNULL_END
