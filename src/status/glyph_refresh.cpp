#include "status/glyph_refresh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "row/menu_bar_frames.h"

namespace tuckly {

std::vector<BarApp> captureCandidatesAmong(const std::vector<BarApp>& apps,
                                           const std::set<std::string>& hideableKeys,
                                           const std::set<std::string>& hiddenNowKeys,
                                           bool restrictionActive) {
    // Pictures are stored by key: for a key two apps share, they could belong to either, and
    // the two would never confirm each other. Such apps are shown by name instead.
    const std::set<std::string> shared = duplicatedKeys(apps);
    std::vector<BarApp> candidates;
    for (const BarApp& app : apps) {
        if (shared.contains(app.bundleID) || sortedMenuBarFrames(app).empty())
            continue;
        const bool wanted =
            app_key::isProcessKey(app.bundleID)
                ? !restrictionActive
                : hideableKeys.contains(app.bundleID) && !hiddenNowKeys.contains(app.bundleID);
        if (wanted)
            candidates.push_back(app);
    }
    return candidates;
}

bool samePlacement(const BarApp& a, const BarApp& b) {
    if (a.bundleID != b.bundleID)
        return false;
    const std::vector<Rect> first = sortedMenuBarFrames(a);
    const std::vector<Rect> second = sortedMenuBarFrames(b);
    if (first.size() != second.size())
        return false;
    for (std::size_t k = 0; k < first.size(); ++k) {
        if (std::abs(first[k].minX() - second[k].minX()) > kPlacementTolerance ||
            std::abs(first[k].width - second[k].width) > kPlacementTolerance)
            return false;
    }
    return true;
}

std::set<std::string> confirmedKeys(const std::vector<BarApp>& candidates,
                                    const std::vector<BarApp>& secondScan, const ShotMap& shots) {
    std::set<std::string> confirmed;
    for (const BarApp& candidate : candidates) {
        auto again = std::find_if(secondScan.begin(), secondScan.end(), [&](const BarApp& app) {
            return app.bundleID == candidate.bundleID;
        });
        if (again == secondScan.end() || !samePlacement(candidate, *again))
            continue;
        auto cut = shots.find(candidate.bundleID);
        const std::size_t pictures = cut == shots.end() ? 0 : cut->second.size();
        // A cut the slicer rejected leaves the list short: that set is incomplete.
        if (pictures == sortedMenuBarFrames(candidate).size())
            confirmed.insert(candidate.bundleID);
    }
    return confirmed;
}

}  // namespace tuckly
