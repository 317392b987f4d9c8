#include "mac/image_conversion_objc.h"

#import <UniformTypeIdentifiers/UniformTypeIdentifiers.h>

#include <limits>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

namespace {

constexpr size_t kBitsPerComponent = 8;
constexpr size_t kBytesPerPixel = 4;
// The core's layout: RGBA in memory order, alpha premultiplied.
constexpr CGBitmapInfo kCoreBitmapInfo =
    static_cast<CGBitmapInfo>(kCGImageAlphaPremultipliedLast) | kCGBitmapByteOrder32Big;

NSFontWeight toNSFontWeight(SymbolWeight weight) {
    switch (weight) {
        case SymbolWeight::ultraLight:
            return NSFontWeightUltraLight;
        case SymbolWeight::thin:
            return NSFontWeightThin;
        case SymbolWeight::light:
            return NSFontWeightLight;
        case SymbolWeight::regular:
            return NSFontWeightRegular;
        case SymbolWeight::medium:
            return NSFontWeightMedium;
        case SymbolWeight::semibold:
            return NSFontWeightSemibold;
        case SymbolWeight::bold:
            return NSFontWeightBold;
        case SymbolWeight::heavy:
            return NSFontWeightHeavy;
        case SymbolWeight::black:
            return NSFontWeightBlack;
    }
    return NSFontWeightRegular;
}

NSImage* symbolImage(const Image& image) {
    NSImage* symbol =
        [NSImage imageWithSystemSymbolName:toNSString(image.name)
                  accessibilityDescription:toNSString(image.accessibilityDescription)];
    if (!symbol || !image.symbolConfiguration)
        return symbol;
    NSImageSymbolConfiguration* configuration = [NSImageSymbolConfiguration
        configurationWithPointSize:image.symbolConfiguration->pointSize
                            weight:toNSFontWeight(image.symbolConfiguration->weight)];
    return [symbol imageWithSymbolConfiguration:configuration];
}

NSImage* genericApplicationIcon() {
    return [[NSWorkspace sharedWorkspace] iconForContentType:UTTypeApplicationBundle];
}

// Only translation: the core names the app (applicationIconFor: its bundle identifier, else its
// executable path, empty for none); this finds the icon Launch Services has for that name.
NSImage* applicationIcon(const Image& image) {
    if (image.name.empty())
        return genericApplicationIcon();
    if (image.name == ownApplicationIdentity())
        return [NSImage imageNamed:NSImageNameApplicationIcon];
    NSWorkspace* workspace = [NSWorkspace sharedWorkspace];
    if (image.name.front() == '/')
        return [workspace iconForFile:toNSString(image.name)];
    NSURL* url = [workspace URLForApplicationWithBundleIdentifier:toNSString(image.name)];
    if (!url || !url.path)
        return genericApplicationIcon();
    return [workspace iconForFile:url.path];
}

NSImage* bitmapImage(const Image& image) {
    if (!image.bitmap)
        return nil;
    ScopedCFTypeRef<CGImageRef> pixels = cgImageFromBitmap(*image.bitmap);
    if (!pixels)
        return nil;
    // NSZeroSize draws the bitmap at its pixel size.
    return [[NSImage alloc] initWithCGImage:pixels.get() size:NSZeroSize];
}

}  // namespace

std::string ownApplicationIdentity() {
    NSBundle* bundle = [NSBundle mainBundle];
    NSString* identifier = bundle.bundleIdentifier;
    return toStdString(identifier ? identifier : bundle.executablePath);
}

NSImage* toNSImage(const Image& image) {
    NSImage* drawn = nil;
    switch (image.kind) {
        case Image::Kind::symbol:
            drawn = symbolImage(image);
            break;
        case Image::Kind::applicationIcon:
            drawn = applicationIcon(image);
            break;
        case Image::Kind::bitmap:
            drawn = bitmapImage(image);
            break;
    }
    const bool sized = image.size.width > 0 && image.size.height > 0;
    const bool described =
        image.kind != Image::Kind::symbol && !image.accessibilityDescription.empty();
    if (!drawn || (!sized && !image.isTemplate && !described))
        return drawn;
    // Named and workspace images may be shared: change a copy of our own.
    NSImage* own = [drawn copy];
    if (sized)
        own.size = NSMakeSize(image.size.width, image.size.height);
    if (image.isTemplate)
        [own setTemplate:YES];
    if (described)
        own.accessibilityDescription = toNSString(image.accessibilityDescription);
    return own;
}

Bitmap bitmapFromCGImage(CGImageRef image) {
    if (!image)
        return {};
    constexpr size_t kIntMax = size_t(std::numeric_limits<int>::max());
    const size_t width = CGImageGetWidth(image);
    const size_t height = CGImageGetHeight(image);
    if (width > kIntMax || height > kIntMax)
        return {};
    return bitmapFromCGImage(image, static_cast<int>(width), static_cast<int>(height));
}

Bitmap bitmapFromCGImage(CGImageRef image, int width, int height) {
    constexpr int kLargestSide = std::numeric_limits<int>::max() / int(kBytesPerPixel);
    if (!image || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return {};
    Bitmap bitmap(width, height);
    ScopedCFTypeRef<CGColorSpaceRef> deviceRGB(CGColorSpaceCreateDeviceRGB());
    ScopedCFTypeRef<CGContextRef> context(CGBitmapContextCreate(
        bitmap.pixels.data(), size_t(width), size_t(height), kBitsPerComponent,
        size_t(width) * kBytesPerPixel, deviceRGB.get(), kCoreBitmapInfo));
    if (!context)
        return {};
    CGContextDrawImage(context.get(),
                       CGRectMake(0, 0, static_cast<CGFloat>(width), static_cast<CGFloat>(height)),
                       image);
    return bitmap;
}

ScopedCFTypeRef<CGImageRef> cgImageFromBitmap(const Bitmap& bitmap) {
    if (bitmap.empty() ||
        bitmap.pixels.size() != size_t(bitmap.width) * size_t(bitmap.height) * kBytesPerPixel)
        return ScopedCFTypeRef<CGImageRef>();
    ScopedCFTypeRef<CFDataRef> bytes(CFDataCreate(kCFAllocatorDefault, bitmap.pixels.data(),
                                                  static_cast<CFIndex>(bitmap.pixels.size())));
    if (!bytes)
        return ScopedCFTypeRef<CGImageRef>();
    ScopedCFTypeRef<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(bytes.get()));
    ScopedCFTypeRef<CGColorSpaceRef> deviceRGB(CGColorSpaceCreateDeviceRGB());
    if (!provider || !deviceRGB)
        return ScopedCFTypeRef<CGImageRef>();
    const size_t width = static_cast<size_t>(bitmap.width);
    return ScopedCFTypeRef<CGImageRef>(
        CGImageCreate(width, static_cast<size_t>(bitmap.height), kBitsPerComponent,
                      kBitsPerComponent * kBytesPerPixel, width * kBytesPerPixel, deviceRGB.get(),
                      kCoreBitmapInfo, provider.get(), nullptr, false, kCGRenderingIntentDefault));
}

}  // namespace tuckly::mac
