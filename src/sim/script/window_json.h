#pragma once

// The JSON form of the app's windows and the views they host, for `state` and the answers of
// `settings`: everything a page needs to draw them (see docs/script-protocol.md).

#include "sim/script/json_fields.h"

namespace tuckly {
struct SettingsPage;
}

namespace tuckly::sim {

class SimWindows;

// Every window of the app, in the order they were made, each with its page as last drawn.
OrderedJson windowsToJson(const SimWindows& windows);
OrderedJson settingsPageToJson(const SettingsPage& page);

}  // namespace tuckly::sim
