#include "sim/script/row_state.h"

#include "sim/machine.h"
#include "sim/panel/sim_panel_host.h"
#include "status/status_controller.h"

namespace tuckly::sim {

namespace {

template <class Space>
OrderedJson rectJson(const BasicRect<Space>& frame) {
    return OrderedJson::array({frame.x, frame.y, frame.width, frame.height});
}

OrderedJson buttonJson(const PanelButton& button) {
    OrderedJson json = OrderedJson::object();
    json["kind"] = button.isItem() ? "item" : "control";
    json["frame"] = rectJson(button.frame);
    const bool symbol = button.image && button.image->kind == Image::Kind::symbol;
    json["symbol"] = symbol ? OrderedJson(button.image->name) : OrderedJson(nullptr);
    json["title"] =
        button.attributedTitle ? OrderedJson(button.attributedTitle->string) : OrderedJson(nullptr);
    json["tooltip"] = button.toolTip;
    json["label"] = button.accessibilityLabel;
    json["highlighted"] = button.highlighted;
    json["tag"] = button.tag;
    if (button.image)
        json["imageSize"] =
            OrderedJson::array({button.image->size.width, button.image->size.height});
    return json;
}

}  // namespace

OrderedJson rowState(const StateSources& sources) {
    AppProcess* app = sources.machine.app();
    if (!app || app->isTerminated() || !app->panelHost().isVisible() ||
        !app->panelHost().description())
        return OrderedJson{{"visible", false}};
    const PanelDescription& panel = *app->panelHost().description();
    OrderedJson row = OrderedJson::object();
    row["visible"] = true;
    row["frame"] = rectJson(panel.frame);
    row["allShown"] = sources.controller ? sources.controller->row().allShown : false;
    row["label"] = panel.accessibilityLabel;
    const SimPanelHost& host = app->panelHost();
    row["key"] = host.isKey();
    if (panel.searchField) {
        row["search"] = OrderedJson{
            {"frame", rectJson(panel.searchField->frame)},
            {"text", panel.searchField->text},
            {"placeholder", panel.searchField->placeholder},
            {"label", panel.searchField->accessibilityLabel},
        };
    } else {
        row["search"] = nullptr;
    }
    // The keyboard focus: "search", a button's position in buttons, or null without the key.
    if (!host.isKey())
        row["focus"] = nullptr;
    else if (const auto button = host.focusedButton())
        row["focus"] = *button;
    else
        row["focus"] = panel.searchField ? OrderedJson("search") : OrderedJson(nullptr);
    OrderedJson buttons = OrderedJson::array();
    for (const PanelButton& button : panel.buttons)
        buttons.push_back(buttonJson(button));
    row["buttons"] = std::move(buttons);
    return row;
}

OrderedJson glyphsState(const StateSources& sources) {
    if (!sources.controller)
        return nullptr;
    const GlyphStore& store = sources.controller->pictures().store();
    OrderedJson glyphs = OrderedJson::object();
    const std::optional<TimePoint> capturedAt = store.capturedAt();
    glyphs["capturedAt"] = capturedAt ? OrderedJson(secondsForAnswer(*capturedAt)) : nullptr;
    OrderedJson apps = OrderedJson::object();
    for (const auto& [key, shots] : store.shots()) {
        OrderedJson list = OrderedJson::array();
        for (const GlyphShot& shot : shots) {
            const Bitmap* pixels = shot.image.bitmap.get();
            list.push_back(OrderedJson{
                {"index", shot.index},
                {"x", shot.x},
                {"width", shot.width},
                {"pixelSize",
                 OrderedJson::array({pixels ? pixels->width : 0, pixels ? pixels->height : 0})},
            });
        }
        apps[key] = std::move(list);
    }
    glyphs["apps"] = std::move(apps);
    return glyphs;
}

OrderedJson capturingState(const StateSources& sources) {
    return sources.controller ? OrderedJson(sources.controller->pictures().capturing())
                              : OrderedJson(nullptr);
}

}  // namespace tuckly::sim
