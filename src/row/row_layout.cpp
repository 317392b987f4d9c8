#include "row/row_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace tuckly {
namespace {

using namespace row_layout;

// NSWindowStyleMaskNonactivatingPanel alone: no title bar, no border, never activates the app.
constexpr std::uint64_t kStyleNonactivatingPanel = 128;
constexpr int kBackingBuffered = 2;
constexpr int kLevelAboveStatusBar = 26;  // the status bar is 25
// Can join all spaces (1) + stationary (16) + ignores cycle (64) + full-screen auxiliary (256).
constexpr std::uint64_t kCollectionBehavior = 337;
constexpr int kMaterialMenu = 5;
constexpr int kBlendingBehindWindow = 0;
constexpr int kStateActive = 1;
constexpr double kCornerRadius = 10;
constexpr double kSelectionCornerRadius = 4;
constexpr int kBoxSeparator = 2;
constexpr PanelRect kSeparatorFrame{83, 7, 1, 16};
constexpr double kControlSize = 22;
constexpr double kControlY = 4;

const SymbolConfiguration kSymbolConfiguration{kSymbolPointSize, SymbolWeight::regular};

struct ControlButton {
    double x;
    const char* symbol;
    const char* title;
    PanelAction action;
};

PanelDescription emptyPanel(double width) {
    PanelDescription panel;
    panel.styleMask = kStyleNonactivatingPanel;
    panel.backing = kBackingBuffered;
    panel.defer = false;
    panel.level = kLevelAboveStatusBar;
    panel.opaque = false;
    panel.backgroundColor = Color::clear;
    panel.hasShadow = true;
    panel.releasedWhenClosed = false;
    panel.collectionBehavior = kCollectionBehavior;
    panel.canBecomeKeyWindow = false;  // opened by the pointer, the row leaves the keys alone
    // Tuckly is rarely the active app (a click on the toggle does not activate it); the row
    // stays when another app comes forward, as the menu bar it extends does.
    panel.hidesOnDeactivate = false;
    panel.contentView.frame = {0, 0, width, kHeight};
    panel.contentView.material = kMaterialMenu;
    panel.contentView.blendingMode = kBlendingBehindWindow;
    panel.contentView.state = kStateActive;
    panel.contentView.cornerRadius = kCornerRadius;
    panel.contentView.masksToBounds = true;
    return panel;
}

PanelButton controlButton(const ControlButton& control, const RowLayoutServices& services) {
    const std::string title = services.localization.localizedString(control.title);
    PanelButton button;
    button.frame = {control.x, kControlY, kControlSize, kControlSize};
    // An unknown symbol leaves the button without an image.
    if (std::optional<Image> symbol = services.images.systemSymbol(control.symbol, title))
        button.image = symbol->withSymbolConfiguration(kSymbolConfiguration);
    button.imageScaling = ImageScaling::none;
    button.contentTint = Color::label;
    button.bordered = false;
    button.toolTip = title;
    button.action = control.action;
    return button;
}

// VoiceOver reads the picture's app; an app with several items in the row also says which.
std::string itemLabel(const std::vector<RowEntry>& entries, std::size_t at,
                      Localization& localization) {
    const std::string& key = entries[at].app.bundleID;
    long position = 0;
    long count = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].app.bundleID != key)
            continue;
        ++count;
        if (i <= at)
            ++position;
    }
    const std::string& name = entries[at].app.name;
    if (count < 2)
        return name;
    return fillFormat(localization.localizedString("%1$@, item %2$ld of %3$ld"),
                      {name, std::to_string(position), std::to_string(count)});
}

PanelButton itemButton(const RowEntry& entry, int tag, double x, double width) {
    const double height = entry.image ? kHeight : kControlSize;
    PanelButton button;
    button.frame = {x, (kHeight - height) / 2, width, height};
    if (entry.image) {
        button.image = *entry.image;
        button.imageScaling = ImageScaling::none;
    } else if (entry.app.isSystemItem()) {
        // A system item without a picture draws its symbol like the control buttons do.
        button.image = entry.app.icon.withSymbolConfiguration(kSymbolConfiguration);
        button.imageScaling = ImageScaling::none;
        button.contentTint = Color::label;
    } else {
        button.attributedTitle = AttributedTitle{entry.app.name, kFontSize, Color::label};
    }
    button.bordered = false;
    button.bezelStyle = BezelStyle::regularSquare;
    button.toolTip = entry.app.name;
    button.tag = tag;
    button.action = PanelAction::picked;
    return button;
}

}  // namespace

double rowCellWidth(const RowEntry& entry, TextMetrics& textMetrics) {
    if (entry.image)
        return entry.image->size.width;
    if (entry.app.isSystemItem())
        return kSystemItemWidth;
    return std::ceil(textMetrics.sizeWithSystemFont(entry.app.name, kFontSize).width) +
           kNamePadding;
}

ScreenRect placeRow(double width, const ScreenRect& screen, const ScreenRect& anchor) {
    double px = anchor.maxX() - width;
    if (px <= screen.minX() + kScreenInset)
        px = screen.minX() + kScreenInset;
    px = std::min(screen.maxX() - width - kScreenInset, px);
    const double py = anchor.minY() - kHeight - kGapBelowAnchor;
    return {px, py, width, kHeight};
}

PanelDescription describeRow(const std::vector<RowEntry>& entries, bool allShown,
                             const ScreenRect& screen, const ScreenRect& anchor,
                             const RowLayoutServices& services,
                             const std::optional<RowSearchView>& search) {
    std::vector<std::size_t> shown;
    if (search) {
        for (std::size_t at : search->shown) {
            if (at < entries.size())
                shown.push_back(at);
        }
    } else {
        for (std::size_t at = 0; at < entries.size(); ++at)
            shown.push_back(at);
    }
    std::vector<double> cellWidths;
    cellWidths.reserve(shown.size());
    for (std::size_t at : shown)
        cellWidths.push_back(rowCellWidth(entries[at], services.textMetrics));

    const double firstItemX = search ? kFirstItemX + kSearchWidth + kSearchGap : kFirstItemX;
    double width = search ? firstItemX - kSearchGap + kTrailingInset : kEmptyWidth;
    if (!shown.empty()) {
        double cells = 0;
        for (double cell : cellWidths)
            cells += cell;
        width = firstItemX + cells + kItemSpacing * double(shown.size() - 1) + kTrailingInset;
    }

    PanelDescription panel = emptyPanel(width);
    panel.accessibilityLabel = services.localization.localizedCount(
        "Hidden items, %lld shown", static_cast<long long>(shown.size()));
    const ControlButton controls[] = {
        {8, allShown ? "eye.slash" : "eye", allShown ? "Back to hiding" : "Show everything",
         PanelAction::showAllTapped},
        {32, "gearshape", "Settings…", PanelAction::settingsTapped},
        {56, "power", "Quit Tuckly", PanelAction::quitTapped},
    };
    for (const ControlButton& control : controls)
        panel.buttons.push_back(controlButton(control, services));

    if (search) {
        // Only a panel that can become key can take the keys; a row opened by the pointer
        // leaves them where they are.
        panel.canBecomeKeyWindow = true;
        panel.becomesKey = true;
        panel.searchField = PanelSearchField{
            .frame = {kFirstItemX, kControlY, kSearchWidth, kControlSize},
            .text = search->text,
            .placeholder = services.localization.localizedString("Search"),
            .accessibilityLabel = services.localization.localizedString("Search hidden items"),
        };
    }
    if (search || !shown.empty())
        panel.separator = PanelBox{kSeparatorFrame, kBoxSeparator};
    double x = firstItemX;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::size_t at = shown[i];
        PanelButton button = itemButton(entries[at], int(at), x, cellWidths[i]);
        button.accessibilityLabel = itemLabel(entries, at, services.localization);
        if (search && search->highlighted == at) {
            // Drawn as a selected cell of a list is.
            button.highlighted = true;
            button.backgroundColor = Color::selectedContentBackground;
            button.cornerRadius = kSelectionCornerRadius;
        }
        panel.buttons.push_back(std::move(button));
        x += cellWidths[i] + kItemSpacing;
    }

    panel.frame = placeRow(width, screen, anchor);
    return panel;
}

}  // namespace tuckly
