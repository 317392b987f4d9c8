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

// The system's semantic colours a panel uses.
enum class Color { clear, label, selectedContentBackground };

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
    // The keyboard's selection: reported selected to VoiceOver (its look is the background).
    bool highlighted = false;
    // A layer-backed button's layer background (none: the button draws its own) and corner.
    std::optional<Color> backgroundColor;
    double cornerRadius = 0;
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

// An NSSearchField: the panel's one text field. Its edits and its keys go to the handlers.
struct PanelSearchField {
    PanelRect frame;
    std::string text;         // the field's text; the host keeps the caret when it is unchanged
    std::string placeholder;  // shown while the field is empty
    std::string accessibilityLabel;
    friend bool operator==(const PanelSearchField&, const PanelSearchField&) = default;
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
    // makeKeyWindow after ordering front, with the search field as first responder: the panel
    // takes the keys without activating its app (which canBecomeKeyWindow and the
    // non-activating style allow). Otherwise the key stays where it is.
    bool becomesKey = false;
    // What VoiceOver says for the panel as a whole; empty: nothing of its own.
    std::string accessibilityLabel;

    // The content view and its subviews, in the order they are added.
    VisualEffectView contentView;
    std::vector<PanelButton> buttons;
    std::optional<PanelBox> separator;
    std::optional<PanelSearchField> searchField;

    friend bool operator==(const PanelDescription&, const PanelDescription&) = default;
};

// The keys the search field hands on instead of editing with them (its delegate's
// control:textView:doCommandBySelector: with moveLeft:, moveRight:, insertNewline: and
// cancelOperation:).
enum class PanelKey { left, right, enter, escape };

// Where the panel's events go, on the main thread. A handler may show, update or order out the
// panel.
struct PanelHandlers {
    // A button's action with the sender's tag.
    std::function<void(PanelAction action, int senderTag)> onAction{};
    // The search field's whole text after the person changed it.
    std::function<void(const std::string& text)> onSearchEdited{};
    std::function<void(PanelKey key)> onSearchKey{};
};

class PanelHost {
  public:
    virtual ~PanelHost() = default;

    // Builds the panel on first use, replaces its content view with the described one, sets
    // its frame with redisplay and orders it front regardless of the app being active (and
    // makes it key when the description asks).
    virtual void show(const PanelDescription& description, PanelHandlers handlers) = 0;

    // A panel on screen takes a new description in place: its frame and its buttons change,
    // while its place in front, the key and the search field being edited stay. Nothing when
    // the panel is not shown.
    virtual void update(const PanelDescription& description) = 0;

    // orderOut:. Safe when the panel is not shown.
    virtual void orderOut() = 0;

    virtual bool isVisible() const = 0;
};

}  // namespace tuckly
