#pragma once

// An image as the app hands it to the platform to draw: a system symbol, an application's icon,
// or a bitmap shown at a size in points (NSImage in each of its uses here).

#include <memory>
#include <optional>
#include <string>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace tuckly {

// NSImageSymbolConfiguration configurationWithPointSize:weight: (NSFontWeight by name).
enum class SymbolWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

struct SymbolConfiguration {
    double pointSize = 0;
    SymbolWeight weight = SymbolWeight::regular;
    friend bool operator==(const SymbolConfiguration&, const SymbolConfiguration&) = default;
};

struct Image {
    enum class Kind { symbol, applicationIcon, bitmap };

    Kind kind = Kind::applicationIcon;
    // symbol: the system symbol name. applicationIcon: the owning app's identity (its bundle
    // identifier or executable path); empty for the generic application icon.
    std::string name;
    std::string accessibilityDescription;
    bool isTemplate = false;
    std::shared_ptr<const Bitmap> bitmap;  // kind bitmap only
    Size size;                             // in points; zero means the image's natural size
    // imageWithSymbolConfiguration:; only symbol images take it, the others draw as they are.
    std::optional<SymbolConfiguration> symbolConfiguration;

    static Image genericApplicationIcon() { return Image{}; }
    static Image applicationIconOf(std::string identity) {
        Image image;
        image.name = std::move(identity);
        return image;
    }
    static Image symbol(std::string symbolName, std::string description) {
        Image image;
        image.kind = Kind::symbol;
        image.name = std::move(symbolName);
        image.accessibilityDescription = std::move(description);
        return image;
    }
    static Image fromBitmap(std::shared_ptr<const Bitmap> pixels, Size pointSize) {
        Image image;
        image.kind = Kind::bitmap;
        image.bitmap = std::move(pixels);
        image.size = pointSize;
        return image;
    }
    Image withSymbolConfiguration(SymbolConfiguration configuration) const {
        Image configured = *this;
        configured.symbolConfiguration = configuration;
        return configured;
    }
    friend bool operator==(const Image&, const Image&) = default;
};

// NSImage's named and symbol images.
class Images {
  public:
    virtual ~Images() = default;
    // imageWithSystemSymbolName:accessibilityDescription:, none when the system has no such
    // symbol.
    virtual std::optional<Image> systemSymbol(const std::string& name,
                                              const std::string& accessibilityDescription) = 0;
    // NSImageNameApplicationIcon.
    virtual Image applicationIcon() = 0;
};

}  // namespace tuckly
