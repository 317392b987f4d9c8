#pragma once

// What VoiceOver says for the toggle: the app's name and what the bar shows now, so that a
// person who cannot see the symbol knows the state before clicking. The accessibility
// identifier ("Tuckly.arrow", what scripts find the button by) stays the same in every state.

#include <string>

#include "platform/localization.h"

namespace tuckly {

// The toggle's localized label in this hiding state.
std::string toggleAccessibilityLabel(Localization& localization, bool isHidden, bool showingAll);

}  // namespace tuckly
