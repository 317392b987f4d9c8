// The second row drawn as the window server shows it: alone at a display's scale for the
// simulator page, in place in the desktop's screenshot, and encoded as PNG with its
// transparent corners intact.

#include "sim/screens/panel_drawing.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/screens/screenshot.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

using Pixel = std::array<int, 4>;

Pixel pixelAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

Bitmap filled(int width, int height, Pixel colour) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                bitmap.pixel(x, y)[c] = std::uint8_t(colour[std::size_t(c)]);
    return bitmap;
}

constexpr Pixel kRed{220, 0, 0, 255};

// The row with one item whose picture is 24 x 30 points: 121 points wide (three controls, a
// separator at x 83, the item at x 89), 30 high, placed at (x, y) in bottom-left points.
PanelDescription rowWithOnePicture(double x, double y, int pixelsPerPoint) {
    PanelDescription panel;
    panel.frame = {x, y, 121, 30};
    panel.contentView.frame = {0, 0, 121, 30};
    panel.contentView.cornerRadius = 10;
    const char* symbols[] = {"eye", "gearshape", "power"};
    const PanelAction actions[] = {PanelAction::showAllTapped, PanelAction::settingsTapped,
                                   PanelAction::quitTapped};
    for (int i = 0; i < 3; ++i) {
        PanelButton control;
        control.frame = {8.0 + 24 * i, 4, 22, 22};
        Image symbol;
        symbol.kind = Image::Kind::symbol;
        symbol.name = symbols[i];
        symbol.symbolConfiguration = SymbolConfiguration{13, SymbolWeight::regular};
        control.image = symbol;
        control.action = actions[i];
        panel.buttons.push_back(control);
    }
    panel.separator = PanelBox{{83, 7, 1, 16}, 2};
    PanelButton item;
    item.frame = {89, 0, 24, 30};
    item.image = Image::fromBitmap(
        std::make_shared<Bitmap>(filled(24 * pixelsPerPoint, 30 * pixelsPerPoint, kRed)),
        Size{24, 30});
    item.tag = 0;
    panel.buttons.push_back(item);
    return panel;
}

bool isDark(const Pixel& p) {
    return p[3] > 128 && p[0] < 128 && p[1] < 128 && p[2] < 128;
}

TEST(PanelDrawing, RendersThePanelAloneAtTheGivenScale) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const Bitmap picture = renderPanel(rowWithOnePicture(500, 900, scale), scale);
        ASSERT_EQ(picture.width, 121 * scale);
        ASSERT_EQ(picture.height, 30 * scale);
        EXPECT_EQ(pixelAt(picture, 0, 0)[3], 0) << "outside the rounded corner: transparent";
        EXPECT_EQ(pixelAt(picture, (89 + 12) * scale, 15 * scale), kRed)
            << "the item's own picture, at its button";
        EXPECT_NE(pixelAt(picture, 60 * scale, 15 * scale), kRed);

        // Each control draws its symbol in ink inside its own 22-point button.
        for (int control = 0; control < 3; ++control) {
            int ink = 0;
            for (int y = 4 * scale; y < 26 * scale; ++y)
                for (int x = (8 + 24 * control) * scale; x < (30 + 24 * control) * scale; ++x)
                    ink += isDark(pixelAt(picture, x, y));
            EXPECT_GT(ink, 0) << "control " << control;
        }
    }
}

TEST(PanelDrawing, NothingToDrawWithoutAreaOrScale) {
    PanelDescription flat = rowWithOnePicture(0, 0, 1);
    flat.frame.width = 0;
    EXPECT_TRUE(renderPanel(flat, 2).empty());
    EXPECT_TRUE(renderPanel(rowWithOnePicture(0, 0, 1), 0).empty());
    EXPECT_TRUE(renderPanel(rowWithOnePicture(0, 0, 1), -1).empty());
}

TEST(PanelDrawing, ScreenshotDrawsTheSamePanelWhereItsFramePlacesIt) {
    ScratchFolder root;
    MockRunLoop loop;
    Machine machine(loop, testing::testDesktop(), root.path());
    // 700-point-high main display: a panel with its bottom at y 640 has its top at 30 points.
    const PanelDescription panel = rowWithOnePicture(300, 640, 2);
    const Bitmap shot = screenshot(machine.desktop(), panel);
    ASSERT_EQ(shot.width, 2000);
    EXPECT_EQ(pixelAt(shot, (300 + 89 + 12) * 2, (30 + 15) * 2), kRed);
    EXPECT_EQ(pixelAt(shot, (300 + 89 + 12) * 2, (30 + 31) * 2)[3], 255)
        << "below the panel: the desktop, opaque";
    EXPECT_NE(pixelAt(shot, (300 + 89 + 12) * 2, (30 + 31) * 2), kRed);
}

TEST(PanelDrawing, ScaleIsThatOfTheDisplayHoldingTheFramesCentre) {
    const std::vector<ScreenConfig> screens{
        ScreenConfig{ScreenRect{0, 0, 1512, 982}, 2, 24},
        ScreenConfig{ScreenRect{1512, 200, 1280, 800}, 1, 24},
    };
    struct Case {
        const char* what;
        ScreenRect frame;
        double scale;
    };
    const Case cases[] = {
        {"on the main display", {1300, 920, 177, 30}, 2},
        {"on the second display", {2500, 960, 177, 30}, 1},
        // Its centre decides: most of it on the second display.
        {"across the edge", {1450, 500, 177, 30}, 1},
        {"off every display", {5000, 5000, 88, 30}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaleAt(screens, c.frame), c.scale) << c.what;
    EXPECT_EQ(scaleAt({}, ScreenRect{0, 0, 88, 30}), 1) << "no displays";
}

// The PNG's pixels as straight-alpha RGBA, as a browser reads them.
std::vector<Pixel> decodeStraight(const std::vector<unsigned char>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> raw(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr))
        return {};
    std::vector<Pixel> pixels;
    for (std::size_t i = 0; i + 3 < raw.size(); i += 4)
        pixels.push_back({raw[i], raw[i + 1], raw[i + 2], raw[i + 3]});
    return pixels;
}

TEST(PanelDrawing, PngKeepsPartlyTransparentPixelsTheirColour) {
    Bitmap bitmap(3, 1);
    const std::uint8_t premultiplied[] = {
        64,  32, 0,  128,  // half-transparent (128, 64, 0)
        0,   0,  0,  0,    // fully transparent
        200, 10, 30, 255,  // opaque: as it is
    };
    std::copy(std::begin(premultiplied), std::end(premultiplied), bitmap.pixels.begin());
    const auto encoded = encodePng(bitmap);
    ASSERT_TRUE(std::holds_alternative<std::vector<unsigned char>>(encoded));
    const std::vector<Pixel> pixels = decodeStraight(std::get<std::vector<unsigned char>>(encoded));
    ASSERT_EQ(pixels.size(), 3u);
    EXPECT_EQ(pixels[0], (Pixel{128, 64, 0, 128}));
    EXPECT_EQ(pixels[1][3], 0);
    EXPECT_EQ(pixels[2], (Pixel{200, 10, 30, 255}));
}

}  // namespace
}  // namespace tuckly::sim
