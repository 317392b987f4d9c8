#pragma once

// Images and bitmaps between the core's values and AppKit / Core Graphics. Objective-C++ only.

#import <AppKit/AppKit.h>
#import <CoreGraphics/CoreGraphics.h>

#include "mac/scoped_cf.h"
#include "platform/bitmap.h"
#include "platform/image.h"

namespace tuckly::mac {

// The NSImage an Image describes: a system symbol (with its accessibility description and
// symbol configuration), an application's icon through NSWorkspace (this app's own identity
// gives NSImageNameApplicationIcon, an empty one the generic application icon), or a bitmap
// at its point size. A size other than zero is applied; isTemplate set makes the image a
// template, otherwise the image keeps the system's own setting. Nil when the system has no
// such symbol or the bitmap is empty. Main thread.
NSImage* _Nullable toNSImage(const Image& image);

// The image drawn once into a device-RGB bitmap context in the core's layout (8 bits per
// component, premultiplied RGBA, rows top to bottom), whatever the source's own layout.
// An empty Bitmap for a null image or one the context cannot hold. Safe from any thread.
Bitmap bitmapFromCGImage(CGImageRef _Nullable image);

// The same, drawn into a bitmap of the given size: the image is scaled to fill it. A capture
// keeps the size its configuration asked for whatever size the system delivered.
Bitmap bitmapFromCGImage(CGImageRef _Nullable image, int width, int height);

// A device-RGB CGImage of the bitmap's pixels (copied); empty for an empty bitmap.
ScopedCFTypeRef<CGImageRef> cgImageFromBitmap(const Bitmap& bitmap);

// The identity this process's icon goes by in an Image: the main bundle's identifier, else its
// executable path.
std::string ownApplicationIdentity();

}  // namespace tuckly::mac
