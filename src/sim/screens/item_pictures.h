#pragma once

// What each item on a simulated menu bar looks like. An app's status item draws the picture
// its desktop file names, or by default one drawn from the app: its initial inside an outline
// whose shape depends on the app and the item, with plain margins on both sides, so that a
// person can tell neighbours apart and the glyph screening accepts it. Two pictures exist to
// exercise the screening's rejections: "blank" draws nothing, "edge" touches both edges.

#include <optional>
#include <string>

namespace tuckly::sim {

inline constexpr const char* kItemPictureNames = "blank, edge, circle, square, diamond, triangle";
inline constexpr const char* kTextPicturePrefix = "text:";

enum class PictureShape { circle, square, diamond, triangle };

struct ItemPicture {
    enum class Kind {
        blank,    // nothing: the bar's background only
        edge,     // a band from the item's left edge to its right edge
        outline,  // a shape, with a letter inside when one is given
        text,     // a short label, as an item showing a figure or a timer
        wifi,     // the system items and the clock draw themselves
        battery,
        clock,
    };
    Kind kind = Kind::blank;
    PictureShape shape = PictureShape::circle;
    std::string label;  // the letter of an outline, the text of a text picture
};

// A desktop file's picture name: one of kItemPictureNames, or kTextPicturePrefix + a label.
bool isKnownItemPicture(const std::string& name);

// The picture an app's status item shows: the named one, or the default drawn from the app's
// name and key (the shape varies with the key and the item's index).
ItemPicture appItemPicture(const std::optional<std::string>& name, const std::string& appName,
                           const std::string& appKey, int itemIndex);

// A system item's picture by catalogue key, and the clock's.
ItemPicture systemItemPicture(const std::string& catalogueKey);
ItemPicture clockPicture(const std::string& text);

}  // namespace tuckly::sim
