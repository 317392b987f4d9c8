#include "sim/ports/sim_images.h"

namespace tuckly::sim {

const std::set<std::string>& knownSymbolNames() {
    static const std::set<std::string> names = {
        // The toggle.
        "ellipsis.rectangle",
        "ellipsis.rectangle.fill",
        // The system item catalogue.
        "wifi",
        "wave.3.right",
        "battery.100",
        "speaker.wave.2",
        "display",
        "light.max",
        "rectangle.on.rectangle",
        // The second row, Settings and Welcome.
        "eye",
        "eye.slash",
        "eye.fill",
        "eye.slash.fill",
        "gearshape",
        "gearshape.fill",
        "power",
        "xmark",
        "xmark.circle",
        "xmark.circle.fill",
        "checkmark",
        "checkmark.circle",
        "checkmark.circle.fill",
        "exclamationmark.triangle",
        "exclamationmark.triangle.fill",
        "arrow.up.right",
        "arrow.uturn.backward",
        "arrow.clockwise",
        "arrow.counterclockwise",
        "questionmark.circle",
        "info.circle",
        "trash",
        "lock",
        "lock.open",
        "hand.raised",
        "hand.raised.fill",
        "menubar.rectangle",
        "menubar.arrow.up.rectangle",
        "rectangle.dashed",
        "square.dashed",
        "app",
        "app.dashed",
        "circle",
        "circle.fill",
        "chevron.down",
        "chevron.right",
        "record.circle",
        "keyboard",
        "cursorarrow.click",
        "cursorarrow.click.2",
    };
    return names;
}

std::optional<Image> SimImages::systemSymbol(const std::string& name,
                                             const std::string& accessibilityDescription) {
    if (knownSymbolNames().count(name) == 0)
        return std::nullopt;
    return Image::symbol(name, accessibilityDescription);
}

Image SimImages::applicationIcon() {
    return Image::applicationIconOf(ownIdentity_);
}

}  // namespace tuckly::sim
