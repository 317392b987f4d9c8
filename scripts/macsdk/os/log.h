// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <stdint.h>

#include <os/object.h>

#pragma clang assume_nonnull begin

OS_OBJECT_DECL_CLASS(os_log);

typedef enum : uint8_t {
    OS_LOG_TYPE_DEFAULT = 0x00,
    OS_LOG_TYPE_INFO = 0x01,
    OS_LOG_TYPE_DEBUG = 0x02,
    OS_LOG_TYPE_ERROR = 0x10,
    OS_LOG_TYPE_FAULT = 0x11,
} os_log_type_t;

extern "C" struct os_log_s _os_log_default;
#define OS_LOG_DEFAULT ((__bridge os_log_t)(void*)&_os_log_default)

extern "C" os_log_t os_log_create(const char* subsystem, const char* category);
extern "C" bool os_log_type_enabled(os_log_t oslog, os_log_type_t type);

// The real macros pack their arguments at compile time; a format must be a string literal.
extern "C" void _tk_os_log_stand_in(os_log_t log, os_log_type_t type, const char* format, ...);
#define os_log_with_type(log, type, format, ...) \
    _tk_os_log_stand_in((log), (type), "" format, ##__VA_ARGS__)
#define os_log(log, format, ...) os_log_with_type(log, OS_LOG_TYPE_DEFAULT, format, ##__VA_ARGS__)
#define os_log_info(log, format, ...) os_log_with_type(log, OS_LOG_TYPE_INFO, format, ##__VA_ARGS__)
#define os_log_debug(log, format, ...) os_log_with_type(log, OS_LOG_TYPE_DEBUG, format, ##__VA_ARGS__)
#define os_log_error(log, format, ...) os_log_with_type(log, OS_LOG_TYPE_ERROR, format, ##__VA_ARGS__)
#define os_log_fault(log, format, ...) os_log_with_type(log, OS_LOG_TYPE_FAULT, format, ##__VA_ARGS__)

#pragma clang assume_nonnull end
