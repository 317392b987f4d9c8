#pragma once

// A picture of the whole simulated desktop, as a person would see it: every display side by
// side in its global position, the ordinary apps' windows, each display's menu bar drawn by the
// same renderer the screen capture uses, the apps' open menus, and Tuckly's floating panel (the
// second row) when it is shown.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/bitmap.h"
#include "platform/panel_host.h"

namespace tuckly::sim {

class Desktop;

// At the main display's scale (pixels per point); the area between displays of different
// sizes is black. Empty without displays. Main thread.
Bitmap screenshot(const Desktop& desktop, const std::optional<PanelDescription>& visiblePanel);

// A bitmap (premultiplied, as ours are) as the bytes of a PNG file (straight alpha, as PNG
// keeps it), or what went wrong.
std::variant<std::vector<unsigned char>, std::string> encodePng(const Bitmap& bitmap);

// Writes the bitmap as a PNG file; none when done, else what went wrong.
std::optional<std::string> writePng(const Bitmap& bitmap, const std::filesystem::path& file);

}  // namespace tuckly::sim
