#include "sim/ports/sim_status_bar.h"

#include "sim/screens/sim_screens.h"

namespace tuckly::sim {

namespace {

class SimStatusBarButton final : public StatusBarButton {
  public:
    SimStatusBarButton(Desktop& desktop, StatusItemId item, pid_t process,
                       std::function<bool()> isTerminated)
        : desktop_(desktop),
          item_(item),
          process_(process),
          isTerminated_(std::move(isTerminated)) {}

    void setImage(std::optional<Image> image) override {
        change([&](StatusButtonState& button) { button.image = std::move(image); });
    }
    void setToolTip(const std::string& toolTip) override {
        change([&](StatusButtonState& button) { button.toolTip = toolTip; });
    }
    void setAction(std::function<void()> action) override {
        change([&](StatusButtonState& button) { button.action = std::move(action); });
    }
    void sendActionOn(std::uint64_t eventMask) override {
        change([&](StatusButtonState& button) { button.sendActionOnMask = eventMask; });
    }
    void setAccessibilityLabel(const std::string& label) override {
        change([&](StatusButtonState& button) { button.accessibilityLabel = label; });
    }
    void setAccessibilityIdentifier(const std::string& identifier) override {
        change([&](StatusButtonState& button) { button.accessibilityIdentifier = identifier; });
    }

    void performClick() override {
        auto state = desktop_.statusItems().find(item_);
        if (!state || !state->button)
            return;
        if (state->menu) {
            trackMenu(desktop_, process_, *state->menu, isTerminated_);
        } else if (state->button->action) {
            state->button->action();
        }
    }

    std::optional<Screen> windowScreen() const override { return toggleScreenOf(desktop_); }

    // The status item's window is its slot in the menu bar of the toggle's display.
    std::optional<ScreenRect> windowFrame() const override {
        const std::vector<ScreenConfig>& screens = desktop_.screens();
        if (screens.empty())
            return std::nullopt;
        const std::size_t configured = std::size_t(desktop_.toggleScreen().value_or(0));
        const int screen = int(configured < screens.size() ? configured : 0);
        const std::optional<int> itemIndex = indexAmongOwnItems();
        if (!itemIndex)
            return std::nullopt;
        for (const BarItem& item : desktop_.menuBarLayout()) {
            if (item.kind == BarItemKind::ownItem && item.owner == process_ &&
                item.itemIndex == *itemIndex && item.screen == screen)
                return toBottomLeft(item.frame, screens.front().frame.height);
        }
        return std::nullopt;
    }

  private:
    // The layout numbers a process's status items in creation order.
    std::optional<int> indexAmongOwnItems() const {
        int index = 0;
        for (const StatusItemState& item : desktop_.statusItems().items()) {
            if (item.owner != process_)
                continue;
            if (item.id == item_)
                return index;
            ++index;
        }
        return std::nullopt;
    }

    void change(const std::function<void(StatusButtonState&)>& body) {
        desktop_.statusItems().update(item_, [&](StatusItemState& item) {
            if (item.button)
                body(*item.button);
        });
    }

    Desktop& desktop_;
    StatusItemId item_;
    pid_t process_;
    std::function<bool()> isTerminated_;
};

class SimStatusItem final : public StatusItem {
  public:
    SimStatusItem(Desktop& desktop, StatusItemId id, pid_t process,
                  const std::function<bool()>& isTerminated)
        : desktop_(desktop), id_(id) {
        if (desktop.statusItems().find(id)->button)
            button_ = std::make_unique<SimStatusBarButton>(desktop, id, process, isTerminated);
    }
    ~SimStatusItem() override { desktop_.statusItems().remove(id_); }

    void setAutosaveName(const std::string& name) override {
        desktop_.statusItems().update(id_,
                                      [&](StatusItemState& item) { item.autosaveName = name; });
    }
    StatusBarButton* button() override { return button_.get(); }
    void setMenu(std::optional<Menu> menu) override {
        desktop_.statusItems().update(id_,
                                      [&](StatusItemState& item) { item.menu = std::move(menu); });
    }

  private:
    Desktop& desktop_;
    StatusItemId id_;
    std::unique_ptr<SimStatusBarButton> button_;
};

}  // namespace

std::unique_ptr<StatusItem> SimStatusBar::statusItemWithLength(double length) {
    const bool withButton = !desktop_.faults().toggleWithoutButton;
    const StatusItemId id = desktop_.statusItems().add(process_, length, withButton);
    return std::make_unique<SimStatusItem>(desktop_, id, process_, isTerminated_);
}

void trackMenu(Desktop& desktop, pid_t process, const Menu& menu,
               const std::function<bool()>& isTerminated) {
    ModalUi& ui = desktop.ui();
    const std::size_t index = ui.openMenu(process, menu, desktop.now());
    // Menu tracking is modal (the event-tracking mode): events and main-queue work keep running
    // until it closes; default-mode timers wait for it.
    desktop.runLoop().runUntil(LoopMode::eventTracking,
                               [&] { return !ui.menu(index).isOpen() || isTerminated(); });
    ui.dismissMenu(index);  // no choice and no more input, or the app is going away
    if (isTerminated())
        return;
    auto chosen = ui.menu(index).chosenEntry;
    if (chosen && *chosen < menu.items.size() && menu.items[*chosen].action)
        menu.items[*chosen].action();
}

}  // namespace tuckly::sim
