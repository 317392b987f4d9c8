#include "mac/mac_screen_capture.h"

#import <CoreGraphics/CoreGraphics.h>
#import <Foundation/Foundation.h>
#import <ScreenCaptureKit/ScreenCaptureKit.h>
#include <dispatch/dispatch.h>

#include <cstdint>
#include <memory>
#include <mutex>

#include "mac/conversions_objc.h"
#include "mac/image_conversion_objc.h"
#include "mac/scoped_cf.h"

namespace tuckly::mac {

namespace {

// The SCWindow or SCDisplay a shareable-content answer handed out, kept alive for a later
// filter.
class MacShareableObjectHandle final : public ShareableObjectHandle {
  public:
    explicit MacShareableObjectHandle(id object) : object_(object) {}
    id object() const { return object_; }

  private:
    id object_;  // strong
};

// The object a handle of this adapter holds, when it is of the class asked for.
template <class ObjectClass>
ObjectClass* _Nullable objectOf(const std::shared_ptr<const ShareableObjectHandle>& handle) {
    const auto* held = dynamic_cast<const MacShareableObjectHandle*>(handle.get());
    if (!held || ![held->object() isKindOfClass:[ObjectClass class]])
        return nil;
    return held->object();
}

ShareableWindow toShareableWindow(SCWindow* window) {
    ShareableWindow shared{window.windowID, toOptionalString(window.title), toRect(window.frame),
                           static_cast<bool>(window.onScreen),
                           std::make_shared<MacShareableObjectHandle>(window)};
    shared.windowLayer = static_cast<int>(window.windowLayer);
    return shared;
}

ShareableDisplay toShareableDisplay(SCDisplay* display) {
    return ShareableDisplay{display.displayID, toRect(display.frame),
                            std::make_shared<MacShareableObjectHandle>(display)};
}

// Only translation: the port's filter as the SCContentFilter it stands for; nil when a window
// or display was not handed out by a shareable-content answer.
SCContentFilter* _Nullable toContentFilter(const ContentFilter& filter) {
    if (const auto* alone = std::get_if<DesktopIndependentWindowFilter>(&filter)) {
        SCWindow* window = objectOf<SCWindow>(alone->window.handle);
        return window ? [[SCContentFilter alloc] initWithDesktopIndependentWindow:window] : nil;
    }
    const auto& described = std::get<DisplayFilter>(filter);
    SCDisplay* display = objectOf<SCDisplay>(described.display.handle);
    if (!display)
        return nil;
    NSMutableArray<SCWindow*>* windows = [NSMutableArray array];
    for (const ShareableWindow& included : described.includedWindows) {
        SCWindow* window = objectOf<SCWindow>(included.handle);
        if (!window)
            return nil;
        [windows addObject:window];
    }
    return [[SCContentFilter alloc] initWithDisplay:display includingWindows:windows];
}

// A completion handler's answer, shared by the thread that waits for it and the handler: the
// wait gives up after kScreenCaptureAnswerTimeout, and an answer that comes after that finds
// the wait abandoned and keeps nothing (the image stays the handler's caller's to release).
template <class Value>
class PendingAnswer {
  public:
    // The handler's side: false when the wait has been given up.
    bool deliver(Value value, NSError* _Nullable error) {
        std::lock_guard lock(mutex_);
        if (abandoned_)
            return false;
        value_ = std::move(value);
        error_ = error;
        dispatch_semaphore_signal(answered_);
        return true;
    }

    // The waiting side: true once the handler has answered in time.
    bool wait() {
        const auto timeout = static_cast<std::int64_t>(toSeconds(kScreenCaptureAnswerTimeout) *
                                                       static_cast<double>(NSEC_PER_SEC));
        if (dispatch_semaphore_wait(answered_, dispatch_time(DISPATCH_TIME_NOW, timeout)) == 0)
            return true;
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        // An answer delivered between the timeout and the lock still counts.
        return dispatch_semaphore_wait(answered_, DISPATCH_TIME_NOW) == 0;
    }

    Value& value() { return value_; }
    NSError* _Nullable error() const { return error_; }

  private:
    std::mutex mutex_;
    dispatch_semaphore_t answered_ = dispatch_semaphore_create(0);
    bool abandoned_ = false;
    Value value_{};
    NSError* _Nullable error_ = nil;
};

}  // namespace

std::variant<ShareableContent, PlatformError> MacScreenCapture::shareableContent(
    bool excludingDesktopWindows, bool onScreenWindowsOnly) {
    @autoreleasepool {
        auto pending = std::make_shared<PendingAnswer<SCShareableContent*>>();
        [SCShareableContent
            getShareableContentExcludingDesktopWindows:excludingDesktopWindows
                                   onScreenWindowsOnly:onScreenWindowsOnly
                                     completionHandler:^(SCShareableContent* content,
                                                         NSError* error) {
                                       pending->deliver(content, error);
                                     }];
        if (!pending->wait())
            return PlatformError{screen_capture_error::timedOut};
        if (pending->error())
            return toPlatformError(pending->error());
        SCShareableContent* answer = pending->value();
        if (!answer)
            return PlatformError{screen_capture_error::noContent};
        ShareableContent content;
        content.windows.reserve(answer.windows.count);
        for (SCWindow* window in answer.windows)
            content.windows.push_back(toShareableWindow(window));
        content.displays.reserve(answer.displays.count);
        for (SCDisplay* display in answer.displays)
            content.displays.push_back(toShareableDisplay(display));
        return content;
    }
}

std::variant<Bitmap, PlatformError> MacScreenCapture::captureImage(
    const ContentFilter& filter, const StreamConfiguration& configuration) {
    if (!hasOutputSize(configuration))
        return PlatformError{screen_capture_error::invalidSize};
    @autoreleasepool {
        SCContentFilter* contentFilter = toContentFilter(filter);
        if (!contentFilter)
            return PlatformError{screen_capture_error::invalidFilter};
        SCStreamConfiguration* stream = [[SCStreamConfiguration alloc] init];
        stream.width = static_cast<size_t>(configuration.width);
        stream.height = static_cast<size_t>(configuration.height);
        stream.showsCursor = configuration.showsCursor;
        if (configuration.sourceRect)
            stream.sourceRect = toCGRect(*configuration.sourceRect);

        // The image is the handler's to release: an answer in time keeps a reference of its own.
        auto pending = std::make_shared<PendingAnswer<ScopedCFTypeRef<CGImageRef>>>();
        [SCScreenshotManager
            captureImageWithFilter:contentFilter
                     configuration:stream
                 completionHandler:^(CGImageRef image, NSError* error) {
                   pending->deliver(
                       ScopedCFTypeRef<CGImageRef>(image ? CGImageRetain(image) : nullptr), error);
                 }];
        if (!pending->wait())
            return PlatformError{screen_capture_error::timedOut};
        if (pending->error())
            return toPlatformError(pending->error());
        Bitmap bitmap =
            bitmapFromCGImage(pending->value().get(), configuration.width, configuration.height);
        if (bitmap.empty())
            return PlatformError{screen_capture_error::noImage};
        return bitmap;
    }
}

}  // namespace tuckly::mac
