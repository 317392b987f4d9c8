#pragma once

// What is hidden by itself at launch, once the first refresh is in: with "hide on launch" the
// toggled items too, else only the always-hidden ones. Either way the items about to disappear
// are photographed first, so that the second row can show them later; the launch hide comes
// when that first picture cycle ends or 3 s after the refresh, whichever is first.
//
// It owns the one-shot flag that says the launch hide is settled: a hide, show or
// show-everything a person chose before it came due stands. It reads the settings, asks the
// picture refresh for a cycle, and can only ask its owner to hide or to apply the restriction.
//
// Main thread only. Its delayed tasks hold it weakly.

#include <functional>
#include <memory>

namespace tuckly {

struct Platform;
class PictureRefresh;
class Settings;

class LaunchPolicy : public std::enable_shared_from_this<LaunchPolicy> {
  public:
    static constexpr double kPictureDelaySeconds = 0.6;
    static constexpr double kHideFallbackSeconds = 3.0;

    // The references outlive the policy: the owner holds them and the policy.
    struct Link {
        Settings& settings;
        PictureRefresh& pictures;
        // The launch hide: what a click on the toggle would hide.
        std::function<void()> hide;
        // Only the always-hidden apps go.
        std::function<void()> applyRestriction;
    };

    static std::shared_ptr<LaunchPolicy> create(Platform& platform, Link link);
    LaunchPolicy(Platform& platform, Link link);

    LaunchPolicy(const LaunchPolicy&) = delete;
    LaunchPolicy& operator=(const LaunchPolicy&) = delete;

    // The first refresh is in.
    void apply();
    // A person decided before the launch hide came due: it no longer comes.
    void cancel() { settled_ = true; }

  private:
    // The first of the two launch-hide tasks to run hides; the other finds it settled.
    void finishHide();

    Platform& platform_;
    Link link_;
    bool settled_ = false;
};

}  // namespace tuckly
