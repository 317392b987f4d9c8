#pragma once

// The Welcome window's content: a static page telling a new user what the app does and the three
// things to know. A plain description that a backend draws (AppKit on macOS, the simulator's
// page on Linux); it has no state and no actions.
//
// The page is a vertical stack, leading-aligned: the heading, the three step rows, the closing
// note. A step row puts the step number, centred in a circle of the accent colour, beside the
// step text, both aligned on their first text baseline; the text wraps within the row and keeps
// its full height, so nothing is ever cut off. The window takes its size from the page: fixed
// width, height following the content.

#include <array>
#include <string>

namespace tuckly {

class Localization;

struct WelcomeView {
    // The system's text styles; faces and colours are the backend's.
    enum class TextStyle {
        title2Bold,        // title-2 size, bold
        headline,          // headline size
        body,              // the default text style
        calloutSecondary,  // callout size, secondary (dimmed) colour
    };

    struct Text {
        std::string text;
        TextStyle style = TextStyle::body;
        friend bool operator==(const Text&, const Text&) = default;
    };

    struct Step {
        Text number;  // "1", "2" or "3", shown verbatim
        Text text;
        friend bool operator==(const Step&, const Step&) = default;
    };

    // In points.
    static constexpr double kPageWidth = 480;
    static constexpr double kPagePadding = 24;           // on all four sides
    static constexpr double kStackSpacing = 14;          // between the page's children
    static constexpr double kStepSpacing = 10;           // between a step's number and its text
    static constexpr double kNumberDiameter = 22;        // the number's frame and its circle
    static constexpr double kNumberCircleOpacity = 0.2;  // of the accent colour
    static constexpr double kContentWidth = kPageWidth - 2 * kPagePadding;
    static constexpr double kStepTextWidth = kContentWidth - kNumberDiameter - kStepSpacing;

    Text heading;
    std::array<Step, 3> steps;
    Text closingNote;

    // The page with its texts in the user's language.
    static WelcomeView make(Localization& localization);

    friend bool operator==(const WelcomeView&, const WelcomeView&) = default;
};

}  // namespace tuckly
