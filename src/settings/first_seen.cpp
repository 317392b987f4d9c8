/*
 * Converts the first-seen table to and from its stored form, cuts it to size and tells which apps
 * count as new. Nothing is kept here: a caller reads a table, adds entries, bounds it and stores
 * the result. The now passed in must be on the same clock as the table's dates.
 */
#include "settings/first_seen.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace tuckly {

FirstSeenTable firstSeenFromStored(const PropertyValue& stored) {
    FirstSeenTable table;
    const auto* entries = stored.get<PropertyDictionary>();
    if (!entries)
        return table;
    for (const auto& [key, value] : *entries) {
        if (const auto* date = value.get<PropertyDate>())
            table.emplace(key, date->sinceReferenceDate);
    }
    return table;
}

PropertyDictionary storedFirstSeen(const FirstSeenTable& table) {
    PropertyDictionary stored;
    for (const auto& [key, date] : table)
        stored.emplace(key, PropertyValue(PropertyDate{date}));
    return stored;
}

FirstSeenTable boundedFirstSeen(FirstSeenTable table, const std::set<std::string>& keysWithMode,
                                double now) {
    if (table.size() <= kMostAppsRemembered)
        return table;
    // Ordered by what goes first: forgettable before the rest, then oldest first.
    std::vector<std::tuple<bool, double, std::string>> order;
    order.reserve(table.size());
    for (const auto& [key, date] : table) {
        const bool forgettable = keysWithMode.contains(key) && now - date >= kNewAppSeconds;
        // False sorts before true, hence the negation: with now at 200000, a key with a mode dated
        // 100000 is 100000 seconds old, past 86400, and goes before even an older key without a
        // mode.
        order.emplace_back(!forgettable, date, key);
    }
    std::sort(order.begin(), order.end());
    const std::size_t excess = table.size() - kMostAppsRemembered;
    for (std::size_t i = 0; i < excess; ++i)
        table.erase(std::get<2>(order[i]));
    return table;
}

bool isNewApp(const FirstSeenTable& table, const std::string& key, double now) {
    const auto entry = table.find(key);
    // An unknown key is not new, nor is one exactly 86400 seconds old.
    return entry != table.end() && now - entry->second < kNewAppSeconds;
}

}  // namespace tuckly
