#include <utility>

#include "mac/control_target_objc.h"

@implementation TKControlTarget {
    std::function<void(id)> _handler;
}

- (instancetype)initWithHandler:(std::function<void(id sender)>)handler {
    self = [super init];
    if (self)
        _handler = std::move(handler);
    return self;
}

- (void)perform:(id)sender {
    // A copy: the handler may rebuild the views that keep this target, ending it mid-call.
    const std::function<void(id)> handler = _handler;
    if (handler)
        handler(sender);
}

@end
