// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@interface NSBezierPath : NSObject <NSCopying, NSSecureCoding>
+ (NSBezierPath*)bezierPathWithOvalInRect:(NSRect)rect;
+ (void)fillRect:(NSRect)rect;
- (void)fill;
@end

NS_ASSUME_NONNULL_END
