// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
#include <AppKit/NSNib.h>
#include <AppKit/NSResponder.h>

NS_ASSUME_NONNULL_BEGIN

@class NSBundle, NSView;

@interface NSViewController : NSResponder
- (instancetype)initWithNibName:(nullable NSNibName)nibNameOrNil
                         bundle:(nullable NSBundle*)nibBundleOrNil NS_DESIGNATED_INITIALIZER;
@property(strong) NSView* view;
- (void)loadView;
- (void)viewDidAppear API_AVAILABLE(macos(10.10));
- (void)viewDidDisappear API_AVAILABLE(macos(10.10));
@end

NS_ASSUME_NONNULL_END
