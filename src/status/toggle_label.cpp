#include "status/toggle_label.h"

namespace tuckly {

std::string toggleAccessibilityLabel(Localization& localization, bool isHidden, bool showingAll) {
    if (showingAll)
        return localization.localizedString("Tuckly, everything shown");
    return localization.localizedString(isHidden ? "Tuckly, items hidden" : "Tuckly, items shown");
}

}  // namespace tuckly
