#pragma once

// The second row's look: a 30-point strip with three control buttons, a separator and one
// button per entry, placed right under the toggle. Computed whole here, so that the platform
// only has to build the views it describes.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/localization.h"
#include "platform/panel_host.h"
#include "platform/text_metrics.h"
#include "row/row_entry.h"

namespace tuckly {

struct RowLayoutServices {
    TextMetrics& textMetrics;
    Images& images;
    Localization& localization;
};

namespace row_layout {
inline constexpr double kHeight = 30;
inline constexpr double kFontSize = 11;         // system font of names and their widths
inline constexpr double kSymbolPointSize = 13;  // control symbols and system-item icons
inline constexpr double kScreenInset = 8;       // the panel keeps this far from screen edges
inline constexpr double kGapBelowAnchor = 2;
inline constexpr double kEmptyWidth = 88;  // the three control buttons alone
inline constexpr double kFirstItemX = 89;  // after the controls and the separator
inline constexpr double kItemSpacing = 2;
inline constexpr double kTrailingInset = 8;
inline constexpr double kSystemItemWidth = 22;
inline constexpr double kNamePadding = 12;
inline constexpr double kSearchWidth = 120;  // the search field, first after the separator
inline constexpr double kSearchGap = 6;      // between the search field and the first item
}  // namespace row_layout

// A row opened from the keyboard: its search field's text, the entries the search leaves
// (positions in the row's entries, in the order to show them) and the highlighted one.
struct RowSearchView {
    std::string text;
    std::vector<std::size_t> shown;
    std::optional<std::size_t> highlighted;
};

// The cell width an entry takes in the row: its picture's width in points; 22 for a system
// item without one; else its app's name measured in the size-11 system font, rounded up, + 12.
double rowCellWidth(const RowEntry& entry, TextMetrics& textMetrics);

// The panel frame: right edge under the anchor's right edge, pulled inside the screen by 8
// points on the left and then on the right (the right edge wins on a too-narrow screen), its
// top 2 points below the anchor.
ScreenRect placeRow(double width, const ScreenRect& screen, const ScreenRect& anchor);

// The whole panel for entries (in display order). screen: the frame of the toggle's screen;
// anchor: the toggle's window frame; both in global bottom-left points. A button's tag is its
// entry's position in entries. With a search, the panel takes the keys and shows the search
// field before the entries the search leaves, in its order.
PanelDescription describeRow(const std::vector<RowEntry>& entries, bool allShown,
                             const ScreenRect& screen, const ScreenRect& anchor,
                             const RowLayoutServices& services,
                             const std::optional<RowSearchView>& search = std::nullopt);

}  // namespace tuckly
