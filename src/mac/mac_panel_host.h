#pragma once

// PanelHost over an NSPanel: the panel is made on first use from the description's creation
// values, and every show applies its settings, installs a new visual-effect content view with
// the described buttons and separator, sets the frame and orders the panel front regardless.

#include <memory>

#include "platform/panel_host.h"

namespace tuckly::mac {

class MacPanelHost final : public PanelHost {
  public:
    MacPanelHost();
    ~MacPanelHost() override;

    MacPanelHost(const MacPanelHost&) = delete;
    MacPanelHost& operator=(const MacPanelHost&) = delete;

    void show(const PanelDescription& description, ActionHandler onAction) override;
    void orderOut() override;
    bool isVisible() const override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tuckly::mac
