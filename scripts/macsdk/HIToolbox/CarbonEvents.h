// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
// Only the global hot keys and the event handler that receives them; all of it since 10.0.
#pragma once

#include <stdint.h>

#include <CoreFoundation/CoreFoundation.h>

#ifndef API_AVAILABLE
#define API_AVAILABLE(...)
#endif

typedef uint32_t UInt32;
typedef uint32_t OSType;
typedef uint32_t EventParamName;
typedef uint32_t EventParamType;
typedef uint32_t OptionBits;
typedef uint32_t ByteCount;
typedef uint32_t ItemCount;

typedef struct OpaqueEventRef* EventRef;
typedef struct OpaqueEventTargetRef* EventTargetRef;
typedef struct OpaqueEventHandlerRef* EventHandlerRef;
typedef struct OpaqueEventHandlerCallRef* EventHandlerCallRef;
typedef struct OpaqueEventHotKeyRef* EventHotKeyRef;

typedef OSStatus (*EventHandlerProcPtr)(EventHandlerCallRef _Nullable inHandlerCallRef,
                                        EventRef _Nullable inEvent, void* _Nullable inUserData);
typedef EventHandlerProcPtr EventHandlerUPP;

typedef struct EventTypeSpec {
    OSType eventClass;
    UInt32 eventKind;
} EventTypeSpec;

typedef struct EventHotKeyID {
    OSType signature;
    UInt32 id;
} EventHotKeyID;

enum {
    noErr = 0,
    eventHotKeyExistsErr = -9878,
    eventHotKeyInvalidErr = -9879,
};

enum { kEventClassKeyboard = 0x6B657962 /* 'keyb' */ };
enum { kEventHotKeyPressed = 5 };
enum { kEventParamDirectObject = 0x2D2D2D2D /* '----' */ };
enum { typeEventHotKeyID = 0x686B6964 /* 'hkid' */ };
enum {
    cmdKey = 0x0100,
    shiftKey = 0x0200,
    optionKey = 0x0800,
    controlKey = 0x1000,
};

extern "C" {

EventTargetRef _Nonnull GetApplicationEventTarget(void) API_AVAILABLE(macos(10.0));
EventHandlerUPP _Nonnull NewEventHandlerUPP(EventHandlerProcPtr _Nonnull userRoutine)
    API_AVAILABLE(macos(10.0));
OSStatus InstallEventHandler(EventTargetRef _Nonnull inTarget, EventHandlerUPP _Nonnull inHandler,
                             ItemCount inNumTypes, const EventTypeSpec* _Nonnull inList,
                             void* _Nullable inUserData,
                             EventHandlerRef _Nullable* _Nullable outRef)
    API_AVAILABLE(macos(10.0));
OSStatus RemoveEventHandler(EventHandlerRef _Nonnull inHandlerRef) API_AVAILABLE(macos(10.0));
OSStatus GetEventParameter(EventRef _Nonnull inEvent, EventParamName inName,
                           EventParamType inDesiredType, EventParamType* _Nullable outActualType,
                           ByteCount inBufferSize, ByteCount* _Nullable outActualSize,
                           void* _Nullable outData) API_AVAILABLE(macos(10.0));
OSStatus RegisterEventHotKey(UInt32 inHotKeyCode, UInt32 inHotKeyModifiers,
                             EventHotKeyID inHotKeyID, EventTargetRef _Nonnull inTarget,
                             OptionBits inOptions, EventHotKeyRef _Nullable* _Nonnull outRef)
    API_AVAILABLE(macos(10.0));
OSStatus UnregisterEventHotKey(EventHotKeyRef _Nonnull inHotKey) API_AVAILABLE(macos(10.0));

}
