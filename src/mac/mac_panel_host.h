#pragma once

// PanelHost over an NSPanel: the panel is made on first use from the description's creation
// values, and every show applies its settings, installs a new visual-effect content view with
// the described buttons, separator and search field, sets the frame, orders the panel front
// regardless and makes it key when asked. An update changes the content in place and keeps
// the search field, so that the person typing into it keeps the caret.

#include <memory>

#include "platform/panel_host.h"

namespace tuckly::mac {

class MacPanelHost final : public PanelHost {
  public:
    MacPanelHost();
    ~MacPanelHost() override;

    MacPanelHost(const MacPanelHost&) = delete;
    MacPanelHost& operator=(const MacPanelHost&) = delete;

    void show(const PanelDescription& description, PanelHandlers handlers) override;
    void update(const PanelDescription& description) override;
    void orderOut() override;
    bool isVisible() const override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tuckly::mac
