// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include <os/object.h>
#include <sys/qos.h>

#include <dispatch/object.h>
#include <dispatch/time.h>
#include <dispatch/queue.h>
#include <dispatch/group.h>
#include <dispatch/semaphore.h>
