#pragma once

// What the app says about the menu bar: the per-app hiding mode, the owner of menu-bar items,
// the catalogue of system items and the app keys that name an owner everywhere.

#include <sys/types.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace tuckly {

class Localization;
struct RunningApplication;

enum class ItemMode { shown, toggled, always };

std::optional<ItemMode> itemModeFromRaw(std::string_view raw);
std::string rawValue(ItemMode mode);
const std::vector<ItemMode>& allItemModes();

// One row of the system item catalogue.
struct SystemItem {
    std::string key;
    int rawValue = 0;
    std::string axName;
    std::string title;
    std::string symbol;
    std::string ccKey;

    std::string accessibilityIdentifier() const { return kMenuExtraPrefix + axName; }
    std::string appKey() const;

    static constexpr const char* kMenuExtraPrefix = "com.apple.menuextra.";
    friend bool operator==(const SystemItem&, const SystemItem&) = default;
};

// The seven system items the app knows, in catalogue order, with localized titles.
std::vector<SystemItem> systemItems(Localization& localization);
// The catalogue with its English titles.
const std::vector<SystemItem>& systemItemCatalogue();

// One owner of menu-bar items: an application or a system item.
struct BarApp {
    std::string bundleID;  // the app key
    std::string name;
    Image icon;
    pid_t pid = 0;
    int itemCount = 1;
    std::optional<SystemItem> systemItem;
    std::vector<Rect> frames;  // top-left points

    const std::string& id() const { return bundleID; }
    bool isSystemItem() const { return systemItem.has_value(); }

    // Identity is the key and the item count; names, icons, pids and frames take no part.
    friend bool operator==(const BarApp& a, const BarApp& b) {
        return a.bundleID == b.bundleID && a.itemCount == b.itemCount;
    }
};

namespace app_key {
inline constexpr std::string_view kProcessPrefix = "process:";
inline constexpr std::string_view kSystemItemPrefix = "system-item:";

bool isProcessKey(std::string_view key);
bool isSystemItemKey(std::string_view key);
// The key of a running application: its bundle identifier, else "process:" + the executable's
// file name, else "process:" + its pid.
std::string forApplication(const RunningApplication& app);
// The last path component, as NSString's lastPathComponent.
std::string lastPathComponent(std::string_view path);
// The name Tuckly shows for a running application: its localized name without the characters
// that reorder text (an app named "\u202Eexe.txt" would read as "txt.exe"), else its key.
std::string displayName(const RunningApplication& app);
}  // namespace app_key

std::optional<SystemItem> systemItemForIdentifier(std::string_view identifier);
std::set<int> systemItemCodes(const std::set<std::string>& keys);

// The keys that more than one entry carries (two instances of one bundle; two apps without a
// bundle identifier whose executables share a name): what is known by key alone cannot be told
// apart between them.
std::set<std::string> duplicatedKeys(const std::vector<BarApp>& apps);
// The first entry of each key, in input order.
std::vector<BarApp> firstOfEachKey(std::vector<BarApp> apps);

// Every part of the frame is a finite number (no NaN, no infinity).
bool isFiniteFrame(const Rect& frame);
// The one test of whether an item frame lies on the menu bar: finite, a size that is not
// negative, width > 0, top between -1 (inclusive) and 40.
bool isOnMenuBar(const Rect& frame);

}  // namespace tuckly
