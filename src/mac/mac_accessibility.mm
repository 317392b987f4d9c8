#include "mac/mac_accessibility.h"

#import <ApplicationServices/ApplicationServices.h>
#import <Foundation/Foundation.h>

#include "mac/conversions_objc.h"
#include "mac/scoped_cf.h"

namespace tuckly::mac {

namespace {

// An AXUIElementRef the core holds; owns one reference.
class MacAXElement final : public AXUIElement {
  public:
    explicit MacAXElement(ScopedCFTypeRef<AXUIElementRef> element) : element_(std::move(element)) {}
    AXUIElementRef get() const { return element_.get(); }

  private:
    ScopedCFTypeRef<AXUIElementRef> element_;
};

// Null for an element some other backend made (the calls then answer an illegal argument, as
// HIServices does for a null element).
AXUIElementRef refOf(const AXElementRef& element) {
    const auto* own = dynamic_cast<const MacAXElement*>(element.get());
    return own ? own->get() : nullptr;
}

AXElementRef adopt(AXUIElementRef created) {
    return std::make_shared<MacAXElement>(ScopedCFTypeRef<AXUIElementRef>(created));
}

AXElementRef retain(AXUIElementRef borrowed) {
    return adopt(static_cast<AXUIElementRef>(CFRetain(borrowed)));
}

bool isElement(CFTypeRef value) {
    return value && CFGetTypeID(value) == AXUIElementGetTypeID();
}

std::optional<AXAttributeValue> boxedValue(AXValueRef value) {
    switch (AXValueGetType(value)) {
        case kAXValueTypeCGPoint: {
            CGPoint point = CGPointZero;
            if (!AXValueGetValue(value, kAXValueTypeCGPoint, &point))
                return std::nullopt;
            return AXValue{AXValueType::cgPoint, point.x, point.y};
        }
        case kAXValueTypeCGSize: {
            CGSize size = CGSizeZero;
            if (!AXValueGetValue(value, kAXValueTypeCGSize, &size))
                return std::nullopt;
            return AXValue{AXValueType::cgSize, size.width, size.height};
        }
        default:
            return std::nullopt;  // rectangles, ranges and errors: not read by the app
    }
}

// A list only when every entry is an element: that is what the port's list stands for.
std::optional<AXAttributeValue> elementList(NSArray* array) {
    std::vector<AXElementRef> elements;
    elements.reserve(array.count);
    for (id entry in array) {
        CFTypeRef value = (__bridge CFTypeRef)entry;
        if (!isElement(value))
            return std::nullopt;
        elements.push_back(retain(static_cast<AXUIElementRef>(value)));
    }
    return elements;
}

std::optional<AXAttributeValue> attributeValue(CFTypeRef value) {
    if (isElement(value))
        return retain(static_cast<AXUIElementRef>(value));
    if (CFGetTypeID(value) == AXValueGetTypeID())
        return boxedValue(static_cast<AXValueRef>(value));
    id object = (__bridge id)value;
    if ([object isKindOfClass:[NSString class]])
        return toStdString(static_cast<NSString*>(object));
    if ([object isKindOfClass:[NSArray class]])
        return elementList(static_cast<NSArray*>(object));
    // CFNumber and CFBoolean both bridge to NSNumber; a boolean reads as 0 or 1.
    if ([object isKindOfClass:[NSNumber class]])
        return [static_cast<NSNumber*>(object) doubleValue];
    return std::nullopt;
}

}  // namespace

bool MacAccessibility::isProcessTrusted() {
    return AXIsProcessTrusted();
}

bool MacAccessibility::isProcessTrustedWithPrompt() {
    @autoreleasepool {
        NSDictionary* options =
            [NSDictionary dictionaryWithObject:[NSNumber numberWithBool:YES]
                                        forKey:(__bridge NSString*)kAXTrustedCheckOptionPrompt];
        return AXIsProcessTrustedWithOptions((__bridge CFDictionaryRef)options);
    }
}

AXElementRef MacAccessibility::createApplication(pid_t pid) {
    return adopt(AXUIElementCreateApplication(pid));
}

AXError MacAccessibility::setMessagingTimeout(const AXElementRef& element, float seconds) {
    AXUIElementRef ref = refOf(element);
    if (!ref)
        return kAXErrorIllegalArgument;
    return AXUIElementSetMessagingTimeout(ref, seconds);
}

AXCopyResult MacAccessibility::copyAttributeValue(const AXElementRef& element,
                                                  const std::string& attribute) {
    AXUIElementRef ref = refOf(element);
    if (!ref)
        return {kAXErrorIllegalArgument, std::nullopt};
    @autoreleasepool {
        CFTypeRef copied = nullptr;
        const AXError error = AXUIElementCopyAttributeValue(
            ref, (__bridge CFStringRef)toNSString(attribute), &copied);
        ScopedCFTypeRef<CFTypeRef> value(copied);
        if (error != kAXErrorSuccess || !value)
            return {error, std::nullopt};
        return {error, attributeValue(value.get())};
    }
}

AXError MacAccessibility::performAction(const AXElementRef& element, const std::string& action) {
    AXUIElementRef ref = refOf(element);
    if (!ref)
        return kAXErrorIllegalArgument;
    @autoreleasepool {
        return AXUIElementPerformAction(ref, (__bridge CFStringRef)toNSString(action));
    }
}

AXElementResult MacAccessibility::copyElementAtPosition(const AXElementRef& application, float x,
                                                        float y) {
    AXUIElementRef ref = refOf(application);
    if (!ref)
        return {kAXErrorIllegalArgument, nullptr};
    AXUIElementRef found = nullptr;
    const AXError error = AXUIElementCopyElementAtPosition(ref, x, y, &found);
    if (!found)
        return {error, nullptr};
    return {error, adopt(found)};
}

}  // namespace tuckly::mac
