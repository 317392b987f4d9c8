#include "status/launch_policy.h"

#include "platform/cancelable_task.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "status/allow_list.h"
#include "status/picture_refresh.h"

namespace tuckly {

std::shared_ptr<LaunchPolicy> LaunchPolicy::create(Platform& platform, Link link) {
    return std::make_shared<LaunchPolicy>(platform, std::move(link));
}

LaunchPolicy::LaunchPolicy(Platform& platform, Link link)
    : platform_(platform), link_(std::move(link)) {}

void LaunchPolicy::apply() {
    const KeySets sets = keySetsFrom(link_.settings.modes());

    if (link_.settings.defaults().boolForKey(settings_key::kHideOnLaunch)) {
        if (sets.hideable().empty() || settled_)
            return;
        const auto finish = [](LaunchPolicy& self) { self.finishHide(); };
        platform_.dispatch.postMainAfter(seconds(kHideFallbackSeconds),
                                         weakly(shared_from_this(), finish));
        platform_.dispatch.postMainAfter(
            seconds(kPictureDelaySeconds), weakly(shared_from_this(), [finish](LaunchPolicy& self) {
                self.link_.pictures.refresh(0, weakly(self.shared_from_this(), finish));
            }));
        return;
    }

    // Only the always-hidden apps: photographed while still visible, then hidden.
    if (sets.always.empty())
        return;
    link_.pictures.refresh(
        0, weakly(shared_from_this(), [](LaunchPolicy& self) { self.link_.applyRestriction(); }));
}

void LaunchPolicy::finishHide() {
    if (settled_)
        return;
    settled_ = true;
    link_.hide();
}

}  // namespace tuckly
