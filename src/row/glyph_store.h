#pragma once

// The item pictures kept per app between captures. Hidden items cannot be photographed, so an
// app's last confirmed pictures stay here after its items disappear, move or are hidden; that
// is what the row shows for them. Main thread only; nothing is persisted.

#include <optional>
#include <string>
#include <vector>

#include "menubar/item_model.h"
#include "platform/time.h"
#include "row/glyph_shot.h"

namespace tuckly {

class GlyphStore {
  public:
    // Each listed app's shots replace its earlier ones; apps not in the map keep theirs. A
    // non-empty map also records now as the capture time; the empty map changes nothing.
    void merge(const ShotMap& map, TimePoint now);

    // Do the stored pictures still fit the app's items? Same number as its menu-bar frames, and
    // each width (paired by position) within 2.5 points. Positions are not compared.
    bool matches(const BarApp& app) const;

    // Every candidate matches, and the last capture that stored something is at most 30
    // seconds old (never fresh before the first one).
    bool isFresh(const std::vector<BarApp>& candidates, TimePoint now) const;

    const ShotMap& shots() const { return shots_; }
    // The app's stored list, or null when it has none.
    const std::vector<GlyphShot>* shotsFor(const std::string& appKey) const;
    std::optional<TimePoint> capturedAt() const { return capturedAt_; }

    static constexpr double kWidthTolerance = 2.5;  // points
    static constexpr Duration kFreshness = seconds(30);

  private:
    ShotMap shots_;
    std::optional<TimePoint> capturedAt_;
};

}  // namespace tuckly
