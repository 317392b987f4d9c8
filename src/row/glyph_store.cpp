#include "row/glyph_store.h"

#include <algorithm>
#include <cmath>

#include "row/menu_bar_frames.h"

namespace tuckly {

void GlyphStore::merge(const ShotMap& map, TimePoint now) {
    for (const auto& [key, list] : map)
        shots_[key] = list;
    if (!map.empty())
        capturedAt_ = now;
}

bool GlyphStore::matches(const BarApp& app) const {
    const std::vector<Rect> frames = sortedMenuBarFrames(app);
    const std::vector<GlyphShot>* stored = shotsFor(app.bundleID);
    if (!stored || stored->size() != frames.size())
        return false;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (std::abs((*stored)[k].width - frames[k].width) >= kWidthTolerance)
            return false;
    }
    return true;
}

bool GlyphStore::isFresh(const std::vector<BarApp>& candidates, TimePoint now) const {
    if (!std::all_of(candidates.begin(), candidates.end(),
                     [this](const BarApp& app) { return matches(app); }))
        return false;
    const TimePoint capturedAt = capturedAt_.value_or(kDistantPast);
    return now - capturedAt <= kFreshness;
}

const std::vector<GlyphShot>* GlyphStore::shotsFor(const std::string& appKey) const {
    auto found = shots_.find(appKey);
    return found == shots_.end() ? nullptr : &found->second;
}

}  // namespace tuckly
