// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <dispatch/object.h>
#include <dispatch/queue.h>
#include <dispatch/time.h>

#pragma clang assume_nonnull begin

DISPATCH_DECL(dispatch_group);

DISPATCH_EXPORT dispatch_group_t dispatch_group_create(void);
DISPATCH_EXPORT void dispatch_group_async(dispatch_group_t group,
                                          dispatch_queue_t queue,
                                          dispatch_block_t block);
DISPATCH_EXPORT intptr_t dispatch_group_wait(dispatch_group_t group, dispatch_time_t timeout);
DISPATCH_EXPORT void dispatch_group_notify(dispatch_group_t group,
                                           dispatch_queue_t queue,
                                           dispatch_block_t block);
DISPATCH_EXPORT void dispatch_group_enter(dispatch_group_t group);
DISPATCH_EXPORT void dispatch_group_leave(dispatch_group_t group);

#pragma clang assume_nonnull end
