#include "menubar/accessibility_readers.h"

namespace tuckly {

namespace {

template <class T>
const T* valueAs(const AXCopyResult& result) {
    if (result.error != kAXErrorSuccess || !result.value)
        return nullptr;
    return std::get_if<T>(&*result.value);
}

// Every element the app obtains comes through here before it is asked anything.
AXElementRef withTimeout(Accessibility& ax, AXElementRef element) {
    if (element)
        ax.setMessagingTimeout(element, kMessagingTimeoutSeconds);
    return element;
}

}  // namespace

AXElementRef applicationElement(Accessibility& ax, pid_t pid) {
    return withTimeout(ax, ax.createApplication(pid));
}

AXElementRef axElementAtPosition(Accessibility& ax, const AXElementRef& application, Point point) {
    if (!application)
        return nullptr;
    // The system takes single-precision coordinates.
    const AXElementResult hit = ax.copyElementAtPosition(application, static_cast<float>(point.x),
                                                         static_cast<float>(point.y));
    if (hit.error != kAXErrorSuccess)
        return nullptr;
    return withTimeout(ax, hit.element);
}

std::vector<AXElementRef> statusItemAreaChildren(Accessibility& ax, pid_t pid) {
    const AXElementRef application = applicationElement(ax, pid);
    return axChildren(ax, axElement(ax, application, ax_attribute::kExtrasMenuBar));
}

AXElementRef axElement(Accessibility& ax, const AXElementRef& element,
                       const std::string& attribute) {
    if (!element)
        return nullptr;
    const AXCopyResult result = ax.copyAttributeValue(element, attribute);
    if (const auto* found = valueAs<AXElementRef>(result))
        return withTimeout(ax, *found);
    return nullptr;
}

std::vector<AXElementRef> axChildren(Accessibility& ax, const AXElementRef& element) {
    if (!element)
        return {};
    const AXCopyResult result = ax.copyAttributeValue(element, ax_attribute::kChildren);
    const auto* children = valueAs<std::vector<AXElementRef>>(result);
    if (!children)
        return {};
    std::vector<AXElementRef> present;
    present.reserve(children->size());
    for (const auto& child : *children) {
        if (child)
            present.push_back(withTimeout(ax, child));
    }
    return present;
}

Rect axFrame(Accessibility& ax, const AXElementRef& element) {
    Point position;
    Size size;
    if (element) {
        // As AXValueGetValue: a value of another type leaves its part at zero.
        const AXCopyResult positionValue = ax.copyAttributeValue(element, ax_attribute::kPosition);
        if (const auto* value = valueAs<AXValue>(positionValue))
            axValueGetPoint(*value, position);
        const AXCopyResult sizeValue = ax.copyAttributeValue(element, ax_attribute::kSize);
        if (const auto* value = valueAs<AXValue>(sizeValue))
            axValueGetSize(*value, size);
    }
    return {position.x, position.y, size.width, size.height};
}

std::optional<std::string> axString(Accessibility& ax, const AXElementRef& element,
                                    const std::string& attribute) {
    if (!element)
        return std::nullopt;
    const AXCopyResult result = ax.copyAttributeValue(element, attribute);
    if (const auto* text = valueAs<std::string>(result))
        return *text;
    return std::nullopt;
}

}  // namespace tuckly
