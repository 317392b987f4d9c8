#include "row/menu_bar_frames.h"

#include <algorithm>
#include <iterator>

namespace tuckly {

std::vector<Rect> sortedMenuBarFrames(const BarApp& app) {
    std::vector<Rect> frames;
    frames.reserve(app.frames.size());
    std::copy_if(app.frames.begin(), app.frames.end(), std::back_inserter(frames), isOnMenuBar);
    std::stable_sort(frames.begin(), frames.end(),
                     [](const Rect& a, const Rect& b) { return a.minX() < b.minX(); });
    return frames;
}

}  // namespace tuckly
