// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSAttributedString.h>

NS_ASSUME_NONNULL_BEGIN

@interface NSString (NSStringDrawing)
- (NSSize)sizeWithAttributes:(nullable NSDictionary<NSAttributedStringKey, id>*)attrs;
@end

NS_ASSUME_NONNULL_END
