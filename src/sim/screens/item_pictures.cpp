#include "sim/screens/item_pictures.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace tuckly::sim {

namespace {

constexpr std::array<PictureShape, 4> kShapes = {PictureShape::circle, PictureShape::square,
                                                 PictureShape::diamond, PictureShape::triangle};

std::optional<PictureShape> shapeNamed(const std::string& name) {
    if (name == "circle")
        return PictureShape::circle;
    if (name == "square")
        return PictureShape::square;
    if (name == "diamond")
        return PictureShape::diamond;
    if (name == "triangle")
        return PictureShape::triangle;
    return std::nullopt;
}

// FNV-1a: a stable spread of app keys over the shapes, the same on every run.
std::uint32_t stableHash(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string initialOf(const std::string& name) {
    for (unsigned char c : name) {
        if (std::isalnum(c))
            return std::string(1, char(std::toupper(c)));
    }
    return "?";
}

}  // namespace

bool isKnownItemPicture(const std::string& name) {
    if (name == "blank" || name == "edge" || shapeNamed(name))
        return true;
    return name.rfind(kTextPicturePrefix, 0) == 0;
}

ItemPicture appItemPicture(const std::optional<std::string>& name, const std::string& appName,
                           const std::string& appKey, int itemIndex) {
    ItemPicture picture;
    if (name && *name == "blank")
        return picture;
    if (name && *name == "edge") {
        picture.kind = ItemPicture::Kind::edge;
        return picture;
    }
    if (name && name->rfind(kTextPicturePrefix, 0) == 0) {
        picture.kind = ItemPicture::Kind::text;
        picture.label = name->substr(std::string(kTextPicturePrefix).size());
        return picture;
    }
    picture.kind = ItemPicture::Kind::outline;
    if (auto shape = name ? shapeNamed(*name) : std::nullopt) {
        picture.shape = *shape;
        return picture;
    }
    picture.shape = kShapes[(stableHash(appKey) + std::uint32_t(itemIndex)) % kShapes.size()];
    picture.label = initialOf(appName);
    return picture;
}

ItemPicture systemItemPicture(const std::string& catalogueKey) {
    ItemPicture picture;
    if (catalogueKey == "wifi") {
        picture.kind = ItemPicture::Kind::wifi;
    } else if (catalogueKey == "battery") {
        picture.kind = ItemPicture::Kind::battery;
    } else {
        picture.kind = ItemPicture::Kind::outline;
        picture.shape = PictureShape::circle;
        picture.label = initialOf(catalogueKey);
    }
    return picture;
}

ItemPicture clockPicture(const std::string& text) {
    ItemPicture picture;
    picture.kind = ItemPicture::Kind::clock;
    picture.label = text;
    return picture;
}

}  // namespace tuckly::sim
