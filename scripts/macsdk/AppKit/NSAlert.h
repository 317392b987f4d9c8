// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <AppKit/NSApplication.h>
#include <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@class NSButton;

static const NSModalResponse NSAlertFirstButtonReturn = 1000;

@interface NSAlert : NSObject
@property(copy) NSString* messageText;
@property(copy) NSString* informativeText;
- (NSButton*)addButtonWithTitle:(NSString*)title;
@property(readonly, copy) NSArray<NSButton*>* buttons;
- (NSModalResponse)runModal;
@end

NS_ASSUME_NONNULL_END
