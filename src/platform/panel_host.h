#pragma once

// A floating panel described by the core and built by the platform: an NSPanel with a
// visual-effect content view, buttons and a separator box. The core decides every frame,
// style, image and text; the host only turns the description into views and reports clicks.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace tuckly {

// Coordinates inside the panel's content view: origin at its bottom-left corner, y up (an
// unflipped AppKit view).
struct PanelSpace {};
using PanelRect = BasicRect<PanelSpace>;

// The action selector a button sends to its target, the panel.
enum class PanelAction { showAllTapped, settingsTapped, quitTapped, picked };

enum class Color { clear, label };

// NSImageScaling raw values.
enum class ImageScaling : int { proportionallyDown = 0, axesIndependently = 1, none = 2 };

// NSBezelStyle raw values used here.
enum class BezelStyle : int { rounded = 1, regularSquare = 2 };

struct AttributedTitle {
    std::string string;
    double systemFontSize = 0;  // [NSFont systemFontOfSize:]
    Color foreground = Color::label;
    friend bool operator==(const AttributedTitle&, const AttributedTitle&) = default;
};

struct PanelButton {
    PanelRect frame;
    // A button without an attributed title shows its image only (empty title).
    std::optional<Image> image;
    ImageScaling imageScaling = ImageScaling::proportionallyDown;
    std::optional<Color> contentTint;
    std::optional<AttributedTitle> attributedTitle;
    bool bordered = true;
    std::optional<BezelStyle> bezelStyle;  // none: the button's own default
    std::string toolTip;
    // What VoiceOver says for the button; empty: AppKit's own (its title or image description).
    std::string accessibilityLabel;
    int tag = 0;
    PanelAction action = PanelAction::picked;

    bool isItem() const { return action == PanelAction::picked; }
    friend bool operator==(const PanelButton&, const PanelButton&) = default;
};

// An NSBox.
struct PanelBox {
    PanelRect frame;
    int boxType = 0;  // NSBoxType raw value; 2 is a separator
    friend bool operator==(const PanelBox&, const PanelBox&) = default;
};

// The content view: an NSVisualEffectView, layer-backed.
struct VisualEffectView {
    PanelRect frame;
    int material = 0;      // NSVisualEffectMaterial raw value
    int blendingMode = 0;  // NSVisualEffectBlendingMode raw value
    int state = 0;         // NSVisualEffectState raw value
    double cornerRadius = 0;
    bool masksToBounds = false;
    friend bool operator==(const VisualEffectView&, const VisualEffectView&) = default;
};

struct PanelDescription {
    // The panel itself (initWithContentRect:styleMask:backing:defer: and its setters).
    std::uint64_t styleMask = 0;
    int backing = 2;  // NSBackingStoreBuffered
    bool defer = false;
    int level = 0;
    bool opaque = true;
    std::optional<Color> backgroundColor;
    bool hasShadow = false;
    bool releasedWhenClosed = false;
    std::uint64_t collectionBehavior = 0;
    bool canBecomeKeyWindow = true;
    // NSPanel's default: the panel leaves the screen while its app is not the active one, and
    // comes back when it is again.
    bool hidesOnDeactivate = true;

    // setFrame:display: in global bottom-left points.
    ScreenRect frame;

    // The content view and its subviews, in the order they are added.
    VisualEffectView contentView;
    std::vector<PanelButton> buttons;
    std::optional<PanelBox> separator;

    friend bool operator==(const PanelDescription&, const PanelDescription&) = default;
};

class PanelHost {
  public:
    // Receives a button's action with the sender's tag.
    using ActionHandler = std::function<void(PanelAction action, int senderTag)>;

    virtual ~PanelHost() = default;

    // Builds the panel on first use, replaces its content view with the described one, sets
    // its frame with redisplay and orders it front regardless of the app being active. Button
    // clicks call onAction on the main thread; a handler may show or order out the panel.
    virtual void show(const PanelDescription& description, ActionHandler onAction) = 0;

    // orderOut:. Safe when the panel is not shown.
    virtual void orderOut() = 0;

    virtual bool isVisible() const = 0;
};

}  // namespace tuckly
