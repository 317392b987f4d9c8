// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSButton.h>

NS_ASSUME_NONNULL_BEGIN

@class NSMenu;

@interface NSPopUpButton : NSButton
- (instancetype)initWithFrame:(NSRect)buttonFrame pullsDown:(BOOL)flag;
@property(nullable, strong) NSMenu* menu;
- (void)selectItemAtIndex:(NSInteger)index;
@property(readonly) NSInteger indexOfSelectedItem;
@end

NS_ASSUME_NONNULL_END
