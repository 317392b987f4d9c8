#include "status/bar_watch.h"

#include <utility>

namespace tuckly {

bool BarWatch::look(WindowList& windowList) {
    std::optional<std::vector<StatusWindow>> now =
        statusWindowsIn(windowList.copyWindowInfo(kStatusWindowListOptions, kNullWindowID));
    const bool appsChanged = std::exchange(appsChangedSinceLook_, false);
    if (!now) {
        windows_.reset();
        changedSinceScan_ = true;
        return appsChanged;
    }
    const bool windowsChanged = !windows_ || *windows_ != *now;
    windows_ = std::move(now);
    if (windowsChanged)
        changedSinceScan_ = true;
    return windowsChanged || appsChanged;
}

void BarWatch::noteRunningApplicationsChanged() {
    appsChangedSinceLook_ = true;
    appsChangedSinceScan_ = true;
    changedSinceScan_ = true;
}

bool BarWatch::scanDue(TimePoint now) const {
    return changedSinceScan_ || now - lastScan_ >= seconds(kSafetyScanSeconds);
}

void BarWatch::noteScanBegan(TimePoint now) {
    changedSinceScan_ = false;
    appsChangedSinceScan_ = false;
    lastScan_ = now;
}

}  // namespace tuckly
