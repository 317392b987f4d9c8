#include "mac/mac_screen_capture.h"

#import <CoreGraphics/CoreGraphics.h>
#import <Foundation/Foundation.h>
#import <ScreenCaptureKit/ScreenCaptureKit.h>
#include <dispatch/dispatch.h>

#include "mac/conversions_objc.h"
#include "mac/image_conversion_objc.h"
#include "mac/scoped_cf.h"

namespace tuckly::mac {

namespace {

// The SCWindow a shareable-content answer handed out, kept alive for a later filter.
class MacShareableWindowHandle final : public ShareableWindowHandle {
  public:
    explicit MacShareableWindowHandle(SCWindow* window) : window_(window) {}
    SCWindow* window() const { return window_; }

  private:
    SCWindow* window_;  // strong
};

// The errors this adapter reports itself, where the system has no answer to give.
constexpr const char* kNoContentText = "The system delivered no shareable content.";
constexpr const char* kNoWindowText = "The content filter names no window to capture.";
constexpr const char* kInvalidSizeText = "The stream configuration's size is not valid.";
constexpr const char* kNoImageText = "The capture delivered no image.";

ShareableWindow toShareableWindow(SCWindow* window) {
    return ShareableWindow{window.windowID, toOptionalString(window.title), toRect(window.frame),
                           static_cast<bool>(window.onScreen),
                           std::make_shared<MacShareableWindowHandle>(window)};
}

}  // namespace

std::variant<ShareableContent, PlatformError> MacScreenCapture::shareableContent(
    bool excludingDesktopWindows, bool onScreenWindowsOnly) {
    @autoreleasepool {
        __block SCShareableContent* answer = nil;
        __block NSError* failure = nil;
        dispatch_semaphore_t answered = dispatch_semaphore_create(0);
        [SCShareableContent
            getShareableContentExcludingDesktopWindows:excludingDesktopWindows
                                   onScreenWindowsOnly:onScreenWindowsOnly
                                     completionHandler:^(SCShareableContent* content,
                                                         NSError* error) {
                                       answer = content;
                                       failure = error;
                                       dispatch_semaphore_signal(answered);
                                     }];
        dispatch_semaphore_wait(answered, DISPATCH_TIME_FOREVER);
        if (failure)
            return toPlatformError(failure);
        if (!answer)
            return PlatformError{kNoContentText};
        ShareableContent content;
        content.windows.reserve(answer.windows.count);
        for (SCWindow* window in answer.windows)
            content.windows.push_back(toShareableWindow(window));
        return content;
    }
}

std::variant<Bitmap, PlatformError> MacScreenCapture::captureImage(
    const ContentFilter& filter, const StreamConfiguration& configuration) {
    const auto* handle =
        dynamic_cast<const MacShareableWindowHandle*>(filter.desktopIndependentWindow.handle.get());
    if (!handle || !handle->window())
        return PlatformError{kNoWindowText};
    if (configuration.width <= 0 || configuration.height <= 0)
        return PlatformError{kInvalidSizeText};
    @autoreleasepool {
        SCContentFilter* contentFilter =
            [[SCContentFilter alloc] initWithDesktopIndependentWindow:handle->window()];
        SCStreamConfiguration* stream = [[SCStreamConfiguration alloc] init];
        stream.width = static_cast<size_t>(configuration.width);
        stream.height = static_cast<size_t>(configuration.height);
        stream.showsCursor = configuration.showsCursor;

        // The image is the handler's to release: keep a reference of our own past it.
        __block CGImageRef captured = nullptr;
        __block NSError* failure = nil;
        dispatch_semaphore_t answered = dispatch_semaphore_create(0);
        [SCScreenshotManager captureImageWithFilter:contentFilter
                                      configuration:stream
                                  completionHandler:^(CGImageRef image, NSError* error) {
                                    captured = image ? CGImageRetain(image) : nullptr;
                                    failure = error;
                                    dispatch_semaphore_signal(answered);
                                  }];
        dispatch_semaphore_wait(answered, DISPATCH_TIME_FOREVER);
        ScopedCFTypeRef<CGImageRef> image(captured);
        if (failure)
            return toPlatformError(failure);
        Bitmap bitmap = bitmapFromCGImage(image.get(), configuration.width, configuration.height);
        if (bitmap.empty())
            return PlatformError{kNoImageText};
        return bitmap;
    }
}

}  // namespace tuckly::mac
