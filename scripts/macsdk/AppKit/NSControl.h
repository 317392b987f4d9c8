// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSEvent.h>
#include <AppKit/NSParagraphStyle.h>
#include <AppKit/NSView.h>

NS_ASSUME_NONNULL_BEGIN

@class NSFont, NSTextView, NSNotification;

@interface NSControl : NSView
@property(nullable, weak) id target;
@property(nullable) SEL action;
@property NSInteger tag;
@property(nullable, strong) NSFont* font;
@property NSLineBreakMode lineBreakMode API_AVAILABLE(macos(10.10));
@property(copy) NSString* stringValue;
- (NSInteger)sendActionOn:(NSEventMask)mask;
- (void)performClick:(nullable id)sender;
@end

@protocol NSControlTextEditingDelegate <NSObject>
@optional
- (void)controlTextDidChange:(NSNotification*)obj;
- (BOOL)control:(NSControl*)control
               textView:(NSTextView*)textView
    doCommandBySelector:(SEL)commandSelector;
@end

NS_ASSUME_NONNULL_END
