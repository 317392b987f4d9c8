/*
 * Keeps the entries, frames and search state of one opening, and turns them into a fresh panel
 * description for the host on show and after each search step that leaves the row open. An entry's
 * position in entries_ is also its button's tag and its number in the search, so a click and a
 * search pick both end in picked. Closing goes through dismiss, which drops the outside monitor
 * and hides the panel but keeps the stored state until the next show.
 */
#include "row/row_panel.h"

#include <utility>

#include "platform/cancelable_task.h"

namespace tuckly {
namespace {

// Calls a copy, so that a callback may replace itself while it runs.
void call(std::function<void()> callback) {
    // An empty function may have been assigned, and calling one would throw
    // std::bad_function_call.
    if (callback)
        callback();
}

}  // namespace

// std::make_shared cannot reach the private constructor, so new is called here, inside the class.
std::shared_ptr<RowPanel> RowPanel::create(Services services) {
    return std::shared_ptr<RowPanel>(new RowPanel(services));
}

RowPanel::~RowPanel() {
    if (outsideMonitor_)
        services_.eventMonitors.removeMonitor(outsideMonitor_);
}

void RowPanel::show(std::vector<RowEntry> entries, const ScreenRect& screen,
                    const ScreenRect& anchor, RowOpening opening) {
    entries_ = std::move(entries);
    screen_ = screen;
    anchor_ = anchor;
    searching_ = opening == RowOpening::keyboard;
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const RowEntry& entry : entries_)
        names.push_back(entry.app.name);
    // Names go in the order of entries_, so a position the search returns indexes entries_
    // directly. The new search also drops the query and highlight of the last opening.
    search_ = RowSearch(std::move(names));

    // Needs a shared_ptr owner, which create provides; without one this throws std::bad_weak_ptr.
    const auto self = shared_from_this();
    PanelHandlers handlers{
        .onAction = weakly(self, [](RowPanel& panel, PanelAction action,
                                    int senderTag) { panel.perform(action, senderTag); }),
        .onSearchEdited = weakly(
            self, [](RowPanel& panel, const std::string& text) { panel.searchEdited(text); }),
        .onSearchKey = weakly(self, [](RowPanel& panel, PanelKey key) { panel.searchKey(key); }),
    };
    services_.host.show(describe(), std::move(handlers));
    installOutsideMonitor();
}

PanelDescription RowPanel::describe() const {
    const RowLayoutServices layout{services_.textMetrics, services_.images, services_.localization};
    std::optional<RowSearchView> search;
    if (searching_)
        search = RowSearchView{search_.query(), search_.matches(), search_.selection()};
    return describeRow(entries_, allShown, screen_, anchor_, layout, search);
}

void RowPanel::searchEdited(const std::string& text) {
    // dismiss leaves searching_ set, so visibility is tested as well before the search may change.
    if (!searching_ || !isVisible())
        return;
    follow(search_.edit(text));
}

void RowPanel::searchKey(PanelKey key) {
    if (!searching_ || !isVisible())
        return;
    switch (key) {
        case PanelKey::left:
            return follow(search_.press(RowKey::left));
        case PanelKey::right:
            return follow(search_.press(RowKey::right));
        case PanelKey::enter:
            return follow(search_.press(RowKey::enter));
        case PanelKey::escape:
            return follow(search_.press(RowKey::escape));
    }
}

void RowPanel::follow(RowOutcome outcome) {
    switch (outcome.kind) {
        case RowOutcome::Kind::pick:
            picked(int(outcome.entry));  // the same reveal and press as a click
            return;
        case RowOutcome::Kind::close:
            dismiss();
            return;
        // Covers a moved highlight, a new filter and a key that changed nothing; the outside
        // monitor stays installed.
        case RowOutcome::Kind::none:
            services_.host.update(describe());
            return;
    }
}

void RowPanel::installOutsideMonitor() {
    // The token is what removal needs, so the old monitor goes before its token is overwritten.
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
    // Closing comes first: if the callback shows the row again, a later dismiss would close the
    // new one.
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
    // The local copy keeps the running function alive if the callback assigns a new onPick, as in
    // call.
    if (auto callback = onPick)
        callback(entry.app, entry.index);
}

}  // namespace tuckly
