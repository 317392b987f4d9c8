#pragma once

// When Tuckly first saw each menu-bar app: what tells an app never seen before from one the
// user set to "Always show" (which leaves no stored mode), and what marks apps as new in
// Settings. Stored under "appsFirstSeen" as {"<app key>": <date>}.

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "platform/property_value.h"

namespace tuckly {

// App key -> calendar seconds since 2001-01-01 00:00 UTC.
using FirstSeenTable = std::map<std::string, double>;

// The record never holds more apps than this.
inline constexpr std::size_t kMostAppsRemembered = 500;
// An app first seen less than this long ago is marked as new.
inline constexpr double kNewAppSeconds = 24 * 60 * 60;

// Entries whose value is not a date are dropped alone.
FirstSeenTable firstSeenFromStored(const PropertyValue& stored);
PropertyDictionary storedFirstSeen(const FirstSeenTable& table);

// The table cut to kMostAppsRemembered. Forgetting an app with a stored mode costs nothing but
// its "new" mark, so those seen more than a day before now go first; forgetting one without a
// stored mode would make it new again, so those go last, oldest first.
FirstSeenTable boundedFirstSeen(FirstSeenTable table, const std::set<std::string>& keysWithMode,
                                double now);

bool isNewApp(const FirstSeenTable& table, const std::string& key, double now);

}  // namespace tuckly
