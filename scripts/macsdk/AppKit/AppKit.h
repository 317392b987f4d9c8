// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>
// AppKit classes: one line each, below.
#include <AppKit/NSRunningApplication.h>
#include <AppKit/NSWorkspace.h>
#include <AppKit/NSAccessibilityProtocols.h>
#include <AppKit/NSResponder.h>
#include <AppKit/NSView.h>
#include <AppKit/NSWindow.h>
#include <AppKit/NSControl.h>
#include <AppKit/NSButton.h>
#include <AppKit/NSEvent.h>
#include <AppKit/NSScreen.h>
#include <AppKit/NSFontDescriptor.h>
#include <AppKit/NSFont.h>
#include <AppKit/NSImage.h>
#include <AppKit/NSAttributedString.h>
#include <AppKit/NSStringDrawing.h>
#include <AppKit/NSMenu.h>
#include <AppKit/NSMenuItem.h>
#include <AppKit/NSStatusBar.h>
#include <AppKit/NSStatusItem.h>
#include <AppKit/NSStatusBarButton.h>
#include <AppKit/NSApplication.h>
#include <AppKit/NSAlert.h>
