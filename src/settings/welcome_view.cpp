/*
 * Builds the whole welcome page as a plain value in one call, looking up each sentence through the
 * localization passed in.
 */
#include "settings/welcome_view.h"

#include "platform/localization.h"

namespace tuckly {

WelcomeView WelcomeView::make(Localization& localization) {
    // The English sentence is itself the lookup key, so rewording it here asks for a different
    // entry.
    auto text = [&](const char* key, TextStyle style) {
        return Text{localization.localizedString(key), style};
    };
    // The number skips the lookup and is shown as written; only the sentence is localized.
    auto step = [&](const char* number, const char* key) {
        return Step{Text{number, TextStyle::headline}, text(key, TextStyle::body)};
    };
    // Adjacent literals join into one key, so the space ending each piece matters.
    return {
        .heading = text("Hide the menu bar items you rarely use", TextStyle::title2Bold),
        .steps = {{
            step("1", "Allow Tuckly in Privacy & Security \u203A Accessibility."),
            step("2",
                 "In Settings, choose for each app: always show, hide with the button, or "
                 "always hidden."),
            step("3",
                 "Click the button to hide or show. Right-click opens a second row with "
                 "everything hidden. \u2325-click shows everything."),
        }},
        .closingNote = text("Hidden items are managed by macOS. If something looks wrong, quit "
                            "Tuckly and everything comes back.",
                            TextStyle::calloutSecondary),
    };
}

}  // namespace tuckly
