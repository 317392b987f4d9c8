#pragma once

// Accessibility over the AXUIElement API (HIServices).

#include "platform/accessibility.h"

namespace tuckly::mac {

class MacAccessibility final : public Accessibility {
  public:
    bool isProcessTrusted() override;
    bool isProcessTrustedWithPrompt() override;
    AXElementRef createApplication(pid_t pid) override;
    AXError setMessagingTimeout(const AXElementRef& element, float seconds) override;
    AXCopyResult copyAttributeValue(const AXElementRef& element,
                                    const std::string& attribute) override;
    AXError performAction(const AXElementRef& element, const std::string& action) override;
    AXElementResult copyElementAtPosition(const AXElementRef& application, float x,
                                          float y) override;
};

}  // namespace tuckly::mac
