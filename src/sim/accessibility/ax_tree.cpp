/*
 * Answers Accessibility requests about the simulated menu bar from a BarSnapshot and keeps no
 * state of its own. An element records only where to look (pid, screen, and an index or key), so
 * attributeOf looks its bar item up again on every request and reports kAXErrorInvalidUIElement
 * once that item is gone. Containers are checked through hasExtrasMenuBar instead. Reading
 * children or the extras menu bar builds new elements for the caller to ask about next, while
 * elementAt starts from a point and searches the items of one process.
 */
#include "sim/accessibility/ax_tree.h"

#include <algorithm>

#include "menubar/item_model.h"

namespace tuckly::sim {

namespace {

using Kind = SimElement::Kind;

// The bar whose items the status-item areas list.
constexpr int kMainScreen = 0;

constexpr const char* kClockIdentifier = "com.apple.menuextra.clock";

// The new element takes the parent's pid and the given screen. Its itemIndex and systemItemKey
// keep their defaults, so this suits only kinds that are found without them. Each call makes a
// separate object, so reading the same child twice gives two pointers.
SimElementRef child(const SimElement& parent, Kind kind, int screen) {
    auto element = std::make_shared<SimElement>(kind, parent.pid);
    element->screen = screen;
    return element;
}

// Copies into the element exactly what barItemOf needs to find the item again: the screen for the
// clock, screen and key for a system item, screen and index for a status item.
SimElementRef elementFor(const SimElement& parent, const BarItem& item) {
    switch (item.kind) {
        case BarItemKind::clock:
            return child(parent, Kind::clock, item.screen);
        case BarItemKind::systemItem: {
            auto element = std::make_shared<SimElement>(Kind::systemItem, parent.pid);
            element->screen = item.screen;
            element->systemItemKey = item.systemItemKey.value_or("");
            return element;
        }
        // Both kinds become plain status items, built below the switch.
        case BarItemKind::appItem:
        case BarItemKind::ownItem:
            break;
    }
    auto element = std::make_shared<SimElement>(Kind::statusItem, parent.pid);
    element->screen = item.screen;
    element->itemIndex = item.itemIndex;
    return element;
}

bool isStatusItem(const BarItem& item) {
    return item.kind == BarItemKind::appItem || item.kind == BarItemKind::ownItem;
}

// The pointers lead into the snapshot's item vector and must not outlive it. Items on other
// screens are left out, so an app shown only there counts as having none.
std::vector<const BarItem*> statusItemsOf(const BarSnapshot& bar, pid_t pid) {
    std::vector<const BarItem*> items;
    for (std::size_t at : bar.index->ofOwner(pid)) {
        const BarItem& item = (*bar.items)[at];
        if (item.screen == kMainScreen && isStatusItem(item))
            items.push_back(&item);
    }
    // The index's own order is not relied on: items with itemIndex 2, 0, 1 come out as 0, 1, 2.
    std::stable_sort(items.begin(), items.end(), [](const BarItem* a, const BarItem* b) {
        return a->itemIndex < b->itemIndex;
    });
    return items;
}

// A key that the catalogue does not list still gets an identifier, the prefix followed by the key
// itself.
std::string identifierOfSystemItem(const std::string& catalogueKey) {
    for (const auto& row : systemItemCatalogue()) {
        if (row.key == catalogueKey)
            return row.accessibilityIdentifier();
    }
    return SystemItem::kMenuExtraPrefix + catalogueKey;
}

AXCopyResult answer(AXAttributeValue value) {
    return {kAXErrorSuccess, std::move(value)};
}

AXCopyResult fails(AXError error) {
    return {error, std::nullopt};
}

// Relies on attributeOf having checked that the element still exists. An application gets an empty
// list, as its bar is reached through AXExtrasMenuBar instead.
std::vector<AXElementRef> childrenOf(const BarSnapshot& bar, const SimElement& element) {
    std::vector<AXElementRef> children;
    switch (element.kind) {
        case Kind::extrasMenuBar:
            // The agent's two children are listed without looking for their items. If the main
            // screen has no clock item, the clock element is still returned, and a later request
            // on it fails in attributeOf.
            if (element.pid == bar.agentPid) {
                children.push_back(child(element, Kind::systemGroup, kMainScreen));
                children.push_back(child(element, Kind::clock, kMainScreen));
            } else {
                for (const BarItem* item : statusItemsOf(bar, element.pid))
                    children.push_back(elementFor(element, *item));
            }
            break;
        case Kind::systemGroup:
            // Nothing is sorted here, so the children come in the order ofOwner gives.
            for (std::size_t at : bar.index->ofOwner(element.pid)) {
                const BarItem& item = (*bar.items)[at];
                if (item.kind == BarItemKind::systemItem && item.screen == element.screen)
                    children.push_back(elementFor(element, item));
            }
            break;
        case Kind::clock:
            children.push_back(child(element, Kind::clockText, element.screen));
            break;
        case Kind::application:
        case Kind::statusItem:
        case Kind::systemItem:
        case Kind::clockText:
            break;
    }
    return children;
}

const char* roleOf(Kind kind) {
    switch (kind) {
        case Kind::application:
            return "AXApplication";
        case Kind::extrasMenuBar:
            return "AXMenuBar";
        case Kind::systemGroup:
            return "AXGroup";
        case Kind::clockText:
            return "AXStaticText";
        case Kind::statusItem:
        case Kind::systemItem:
        case Kind::clock:
            break;
    }
    return "AXMenuBarItem";
}

// The agent has an extras menu bar even with no items; another process needs at least one status
// item on the main screen.
bool hasExtrasMenuBar(const BarSnapshot& bar, pid_t pid) {
    return pid == bar.agentPid || !statusItemsOf(bar, pid).empty();
}

}  // namespace

// The result points into the snapshot's items, so the caller must keep the snapshot while using
// it. Null means that the item is gone or that the element is a container.
const BarItem* barItemOf(const BarSnapshot& bar, const SimElement& element) {
    if (element.kind == Kind::statusItem) {
        const auto at = bar.index->statusItem(element.pid, element.screen, element.itemIndex);
        return at ? &(*bar.items)[*at] : nullptr;
    }
    for (std::size_t at : bar.index->ofOwner(element.pid)) {
        const BarItem& item = (*bar.items)[at];
        if (item.screen != element.screen)
            continue;
        switch (element.kind) {
            // Status items have returned above; the case is here so that the switch names every
            // kind.
            case Kind::statusItem:
                break;
            case Kind::systemItem:
                if (item.kind == BarItemKind::systemItem &&
                    item.systemItemKey == element.systemItemKey)
                    return &item;
                break;
            // The text has no bar item of its own and shares the clock's, and with it the clock's
            // frame.
            case Kind::clock:
            case Kind::clockText:
                if (item.kind == BarItemKind::clock)
                    return &item;
                break;
            case Kind::application:
            case Kind::extrasMenuBar:
            case Kind::systemGroup:
                return nullptr;
        }
    }
    return nullptr;
}

AXCopyResult attributeOf(const BarSnapshot& bar, const SimElementRef& element,
                         const std::string& attribute) {
    // Existence is checked before the attribute's name, so an element whose item is gone answers
    // kAXErrorInvalidUIElement even for an attribute it never supported.
    const bool standsForItem = element->kind == Kind::statusItem ||
                               element->kind == Kind::systemItem || element->kind == Kind::clock ||
                               element->kind == Kind::clockText;
    const BarItem* item = standsForItem ? barItemOf(bar, *element) : nullptr;
    if (standsForItem && !item)
        return fails(kAXErrorInvalidUIElement);
    // An app's extras menu bar becomes invalid as soon as its last main-screen status item goes,
    // even for a caller still holding the element.
    if ((element->kind == Kind::extrasMenuBar || element->kind == Kind::systemGroup) &&
        !hasExtrasMenuBar(bar, element->pid))
        return fails(kAXErrorInvalidUIElement);

    if (attribute == "AXRole")
        return answer(std::string(roleOf(element->kind)));
    if (attribute == "AXChildren")
        return answer(childrenOf(bar, *element));
    // Separates two failures: an element of another kind does not support the attribute, while an
    // application without status items supports it but has no value.
    if (attribute == "AXExtrasMenuBar") {
        if (element->kind != Kind::application)
            return fails(kAXErrorAttributeUnsupported);
        if (!hasExtrasMenuBar(bar, element->pid))
            return fails(kAXErrorNoValue);
        return answer(AXElementRef(child(*element, Kind::extrasMenuBar, kMainScreen)));
    }
    if (attribute == "AXIdentifier") {
        if (element->kind == Kind::systemItem)
            return answer(identifierOfSystemItem(element->systemItemKey));
        if (element->kind == Kind::clock)
            return answer(std::string(kClockIdentifier));
        return fails(kAXErrorNoValue);
    }
    // For containers item is null, so their position and size fall through to the unsupported
    // answer.
    if (item && attribute == "AXPosition")
        return answer(AXValue{AXValueType::cgPoint, item->frame.x, item->frame.y});
    if (item && attribute == "AXSize")
        return answer(AXValue{AXValueType::cgSize, item->frame.width, item->frame.height});
    return fails(kAXErrorAttributeUnsupported);
}

// The first item under the point in the index's order wins. System items are returned directly,
// never their group.
AXElementResult elementAt(const BarSnapshot& bar, const SimElementRef& application, Point point) {
    for (std::size_t at : bar.index->ofOwner(application->pid)) {
        const BarItem& item = (*bar.items)[at];
        if (!item.onBar || !item.frame.contains(point))
            continue;
        if (item.kind != BarItemKind::clock)
            return {kAXErrorSuccess, elementFor(*application, item)};
        // Chooses which part of the clock a hit reports. The container is always the main
        // screen's, whichever screen was hit; the other two keep the item's screen.
        switch (bar.clockHit) {
            case ClockHit::clock:
                return {kAXErrorSuccess, child(*application, Kind::clock, item.screen)};
            case ClockHit::container:
                return {kAXErrorSuccess, child(*application, Kind::extrasMenuBar, kMainScreen)};
            case ClockHit::innerPart:
                return {kAXErrorSuccess, child(*application, Kind::clockText, item.screen)};
        }
    }
    return {kAXErrorNoValue, nullptr};
}

}  // namespace tuckly::sim
