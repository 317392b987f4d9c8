#pragma once

namespace tuckly {

// The Screen Recording permission (CGPreflightScreenCaptureAccess, CGRequestScreenCaptureAccess).
class ScreenCaptureAccess {
  public:
    virtual ~ScreenCaptureAccess() = default;
    virtual bool preflight() = 0;  // never prompts
    virtual bool request() = 0;    // may show the system's prompt
};

}  // namespace tuckly
