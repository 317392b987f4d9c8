#pragma once

// Drawing a simulated menu bar to real pixels: the "Menubar" window of one screen, its
// background and the picture of every item on it, as the window server composes it. The
// screen capture and the screenshot both draw through here, so what the app slices is what a
// person sees.

#include <cstddef>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "sim/menubar/menu_bar_layout.h"
#include "sim/screens/item_pictures.h"

namespace tuckly::sim {

class Desktop;

struct MenuBarScene {
    struct Item {
        Rect frame;  // global top-left points
        ItemPicture picture;
    };
    Rect bar;  // the area drawn (the "Menubar" window): global top-left points
    // Whether the "Menubar" window itself is drawn; without it the area is transparent and only
    // the items' own windows show.
    bool background = true;
    std::vector<Item> items;
};

// The bar's colours: a light background and dark ink, opaque.
inline constexpr unsigned char kBarBackground[3] = {236, 236, 238};
inline constexpr unsigned char kBarInk[3] = {28, 28, 30};

// What screen `screen`'s bar shows now: the items on the bar (not those the restriction took
// off), with their pictures. Safe from any thread.
MenuBarScene menuBarScene(const Desktop& desktop, std::size_t screen);

// One item as its status-item window draws it.
MenuBarScene::Item sceneItem(const Desktop& desktop, const BarItem& item);

// Larger than any display's bar: a bar that would take more pixels is a mistake, not a
// picture, and is never drawn (a capture, the page's picture).
inline constexpr long long kLargestBarPixels = 64LL * 1024 * 1024;

// The bar scaled to fill a pixelWidth x pixelHeight bitmap (RGBA, premultiplied; opaque with the
// background, transparent where neither it nor an item draws). An empty bitmap for a size of 0
// or less or above kLargestBarPixels.
Bitmap renderMenuBar(const MenuBarScene& scene, int pixelWidth, int pixelHeight);

// Screen `screen`'s bar at that screen's own scale (its points times its pixels per point), as
// the screen shows it. An empty bitmap when there is no such screen or it is too large.
Bitmap renderScreenMenuBar(const Desktop& desktop, std::size_t screen);

}  // namespace tuckly::sim
