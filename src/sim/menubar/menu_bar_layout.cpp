/*
 * Computes where each menu-bar item sits on every screen, with or without the restricted mode. For
 * each screen, orderedSlots builds the order from the clock leftwards and marks what a restriction
 * would keep; layOutMenuBars then turns widths into frames and emits the items left to right.
 * BarItemIndex is built over such a finished list and answers lookups by owner or by status item
 * with positions in it.
 */
#include "sim/menubar/menu_bar_layout.h"

#include <algorithm>
#include <map>

namespace tuckly::sim {

namespace {

// One item in the bar's order, right to left, before the restriction is applied.
struct Slot {
    BarItem item;
    double width = 0;
    double gapRight = 0;  // empty space between the item and its right neighbour
    bool keptWhenRestricted = false;
};

// An app item needs both a listed bundle identifier and a run from Applications; an app without an
// identifier is never kept.
bool appKeptWhenRestricted(const std::optional<std::string>& bundleID, bool runsFromApplications,
                           const AssessmentConfiguration& restriction) {
    if (!bundleID || !runsFromApplications)
        return false;
    const auto& allowed = restriction.allowedBundleIdentifiers;
    return std::find(allowed.begin(), allowed.end(), *bundleID) != allowed.end();
}

// An item without a code cannot be matched against the allowed list, so it is dropped under a
// restriction.
bool systemItemKeptWhenRestricted(std::optional<int> code,
                                  const AssessmentConfiguration& restriction) {
    if (!code)
        return false;
    const auto& allowed = restriction.allowedSystemItems;
    return std::find(allowed.begin(), allowed.end(), *code) != allowed.end();
}

// The bar's order, right to left, for one screen.
std::vector<Slot> orderedSlots(const BarLayoutInput& input, int screen, double barHeight) {
    // Stands in when no restriction is set, so the marks can be computed the same way;
    // layOutMenuBars ignores them in that case.
    const AssessmentConfiguration none;
    const AssessmentConfiguration& restriction = input.restriction ? *input.restriction : none;

    std::vector<Slot> slots;
    Slot clock;
    clock.item.kind = BarItemKind::clock;
    clock.item.key = kClockKey;
    clock.item.owner = input.agentPid;
    clock.width = input.clockWidth;
    clock.keptWhenRestricted = true;
    slots.push_back(clock);

    for (const auto& system : input.systemItems) {
        Slot slot;
        slot.item.kind = BarItemKind::systemItem;
        slot.item.key = "system-item:" + system.key;
        slot.item.owner = input.agentPid;
        slot.item.systemItemKey = system.key;
        slot.item.systemItemCode = system.code;
        slot.width = system.width;
        slot.keptWhenRestricted = systemItemKeptWhenRestricted(system.code, restriction);
        slots.push_back(slot);
    }

    for (const auto& app : input.apps) {
        for (std::size_t i = 0; i < app.itemWidths.size(); ++i) {
            Slot slot;
            slot.item.kind = BarItemKind::appItem;
            slot.item.key = app.key;
            slot.item.owner = app.pid;
            slot.item.itemIndex = static_cast<int>(i);
            slot.width = app.itemWidths[i];
            // Only an app's first item carries the shift. Since positions accumulate leftwards,
            // that one gap moves all of the app's items and everything to their left.
            slot.gapRight = i == 0 ? app.shift : 0;
            slot.keptWhenRestricted =
                appKeptWhenRestricted(app.bundleID, app.runsFromApplications, restriction);
            slots.push_back(slot);
        }
    }

    // Counts items per process in input order, before stored positions are applied, so an item
    // keeps its index wherever it ends up on the bar.
    std::map<pid_t, int> ownIndex;
    std::vector<std::pair<Slot, double>> positioned;
    for (const auto& own : input.ownItems) {
        Slot slot;
        slot.item.kind = BarItemKind::ownItem;
        slot.item.key = own.key;
        slot.item.owner = own.pid;
        slot.item.itemIndex = ownIndex[own.pid]++;
        // Square items take the height of this screen's bar, so the same item can differ in width
        // between screens.
        slot.width = statusItemWidth(own.length, barHeight);
        slot.keptWhenRestricted =
            appKeptWhenRestricted(own.bundleID, own.runsFromApplications, restriction);
        if (own.preferredPosition)
            positioned.emplace_back(slot, *own.preferredPosition);
        else
            slots.push_back(slot);  // newest leftmost
    }

    // An item with a stored position goes left of every item lying wholly within that distance
    // of the right edge; the clock stays rightmost whatever the position.
    for (auto& [slot, position] : positioned) {
        // Starting at 1 keeps the clock first. With a clock 60 wide, two items of 30 and a
        // position of 100, the first item ends at 90 and is passed, the second would end at 120
        // and stops the loop, so the new item lands between them. Items inserted earlier in this
        // loop count for later ones.
        std::size_t insertAt = 1;
        double leftEdgeOffset = slots.front().width;
        while (insertAt < slots.size() && leftEdgeOffset + slots[insertAt].width <= position) {
            leftEdgeOffset += slots[insertAt].width;
            ++insertAt;
        }
        slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(insertAt), slot);
    }

    for (auto& slot : slots)
        slot.item.screen = screen;
    return slots;
}

}  // namespace

// Lengths -1 and -2 are markers rather than sizes; any other negative length becomes 0.
double statusItemWidth(double length, double menuBarHeight) {
    if (length == -2 || length == -1)
        return menuBarHeight;  // square, or an image-only variable item
    return std::max(0.0, length);
}

// A key missing from the table gets 30.
double systemItemWidth(const std::string& catalogueKey) {
    static const std::map<std::string, double> widths = {
        {"wifi", 30},     {"bluetooth", 30}, {"battery", 42},   {"volume", 30},
        {"displays", 30}, {"keyboard", 30},  {"mirroring", 30},
    };
    auto found = widths.find(catalogueKey);
    return found == widths.end() ? 30 : found->second;
}

// Frames are flipped against the height of the first screen, which serves as the main one. An
// index out of range throws, through at().
Rect topLeftFrame(const std::vector<ScreenConfig>& screens, std::size_t index) {
    const double mainHeight = screens.empty() ? 0 : screens.front().frame.height;
    return toTopLeft(screens.at(index).frame, mainHeight);
}

std::vector<BarItem> layOutMenuBars(const BarLayoutInput& input) {
    std::vector<BarItem> all;
    for (std::size_t s = 0; s < input.screens.size(); ++s) {
        const Rect screen = topLeftFrame(input.screens, s);
        const double barHeight = input.screens[s].menuBarHeight;
        std::vector<Slot> slots = orderedSlots(input, static_cast<int>(s), barHeight);

        // Where each item sits without a restriction, then where the kept ones close up to.
        double right = screen.maxX();
        // Two edges run side by side: right advances past every item, keptRight only past those
        // that stay. With a right edge of 1000, a clock of 60, a removed item of 30 and a kept one
        // of 30, the removed item keeps x 910 at kOffBarY, while the kept one closes up from 880
        // to 910.
        double keptRight = screen.maxX();
        for (auto& slot : slots) {
            const double fullX = right - slot.gapRight - slot.width;
            right = fullX;
            const bool onBar = !input.restriction || slot.keptWhenRestricted;
            slot.item.onBar = onBar;
            if (onBar) {
                keptRight -= slot.gapRight + slot.width;
                slot.item.frame = Rect{keptRight, screen.minY(), slot.width, barHeight};
            } else {
                slot.item.frame = Rect{fullX, kOffBarY, slot.width, barHeight};
            }
        }
        // The slots run right to left, so walking them backwards gives the left-to-right order
        // callers get for each screen.
        for (auto it = slots.rbegin(); it != slots.rend(); ++it)
            all.push_back(std::move(it->item));
    }
    return all;
}

// Stores positions, not items, so the index fits only the list it was built from, in that same
// order.
BarItemIndex::BarItemIndex(const std::vector<BarItem>& items) {
    for (std::size_t at = 0; at < items.size(); ++at) {
        const BarItem& item = items[at];
        byOwner_[item.owner].push_back(at);
        // The clock and system items are left out because they share the agent's pid and are given
        // no index of their own, so their keys would collide. For a repeated key, try_emplace
        // keeps the first position.
        if (item.kind == BarItemKind::appItem || item.kind == BarItemKind::ownItem)
            statusItems_.try_emplace({item.owner, item.screen, item.itemIndex}, at);
    }
}

const std::vector<std::size_t>& BarItemIndex::ofOwner(pid_t owner) const {
    // Static, so the reference returned for an unknown owner stays valid after the call.
    static const std::vector<std::size_t> kNone;
    const auto found = byOwner_.find(owner);
    return found == byOwner_.end() ? kNone : found->second;
}

std::optional<std::size_t> BarItemIndex::statusItem(pid_t owner, int screen, int itemIndex) const {
    const auto found = statusItems_.find({owner, screen, itemIndex});
    if (found == statusItems_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace tuckly::sim
