#pragma once

// A control's target that forwards its action message to a std::function. A control holds its
// target weakly, so whoever makes the control keeps the target as long as the control lives.

#import <AppKit/AppKit.h>

#include <functional>

@interface TKControlTarget : NSObject
- (instancetype)initWithHandler:(std::function<void(id sender)>)handler;
// The action message: calls the handler with the sender.
- (void)perform:(id)sender;
@end
