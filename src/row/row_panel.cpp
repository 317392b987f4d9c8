#include "row/row_panel.h"

#include <utility>

#include "platform/cancelable_task.h"

namespace tuckly {
namespace {

// Calls a copy, so that a callback may replace itself while it runs.
void call(std::function<void()> callback) {
    if (callback)
        callback();
}

}  // namespace

std::shared_ptr<RowPanel> RowPanel::create(Services services) {
    return std::shared_ptr<RowPanel>(new RowPanel(services));
}

RowPanel::~RowPanel() {
    if (outsideMonitor_)
        services_.eventMonitors.removeMonitor(outsideMonitor_);
}

void RowPanel::show(std::vector<RowEntry> entries, const ScreenRect& screen,
                    const ScreenRect& anchor) {
    entries_ = std::move(entries);
    const RowLayoutServices layout{services_.textMetrics, services_.images, services_.localization};
    const PanelDescription description = describeRow(entries_, allShown, screen, anchor, layout);
    services_.host.show(description, weakly(shared_from_this(),
                                            [](RowPanel& panel, PanelAction action, int senderTag) {
                                                panel.perform(action, senderTag);
                                            }));
    installOutsideMonitor();
}

void RowPanel::installOutsideMonitor() {
    if (outsideMonitor_) {
        services_.eventMonitors.removeMonitor(outsideMonitor_);
        outsideMonitor_.reset();
    }
    outsideMonitor_ = services_.eventMonitors.addGlobalMonitor(
        kOutsideClickMask,
        weakly(shared_from_this(), [](RowPanel& panel, const Event&) { panel.dismiss(); }));
}

void RowPanel::dismiss() {
    if (outsideMonitor_) {
        // Cleared before removal, so a handler running now finds nothing left to remove.
        EventMonitorToken monitor = std::exchange(outsideMonitor_, nullptr);
        services_.eventMonitors.removeMonitor(monitor);
    }
    services_.host.orderOut();
}

void RowPanel::perform(PanelAction action, int senderTag) {
    switch (action) {
        case PanelAction::showAllTapped:
            showAllTapped();
            return;
        case PanelAction::settingsTapped:
            settingsTapped();
            return;
        case PanelAction::quitTapped:
            quitTapped();
            return;
        case PanelAction::picked:
            picked(senderTag);
            return;
    }
}

void RowPanel::showAllTapped() {
    dismiss();
    call(onShowAll);
}

void RowPanel::settingsTapped() {
    dismiss();
    call(onSettings);
}

void RowPanel::quitTapped() {
    dismiss();
    call(onQuit);
}

void RowPanel::picked(int senderTag) {
    if (senderTag < 0 || std::size_t(senderTag) >= entries_.size())
        return;
    // A copy: the callback may show the row again, which replaces entries_.
    const RowEntry entry = entries_[std::size_t(senderTag)];
    dismiss();
    if (auto callback = onPick)
        callback(entry.app, entry.index);
}

}  // namespace tuckly
