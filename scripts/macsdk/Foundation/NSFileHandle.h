// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@interface NSFileHandle : NSObject <NSSecureCoding>
@property(class, readonly, strong) NSFileHandle* fileHandleWithNullDevice;
@end

NS_ASSUME_NONNULL_END
