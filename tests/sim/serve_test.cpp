// The simulator page's server over a real socket on 127.0.0.1: commands in, the session's
// answers out, the event stream delivering changes, and what real time refuses.

#include <gtest/gtest.h>
#include <httplib.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "sim/model/desktop.h"
#include "sim/panel/sim_panel_host.h"
#include "sim/runloop/real_run_loop.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/screens/panel_drawing.h"
#include "sim/screens/screenshot.h"
#include "sim/script/running_app.h"
#include "sim/script/script_session.h"
#include "sim/script/state_sections.h"
#include "sim/script_harness.h"
#include "sim/serve/served_pictures.h"
#include "sim/serve/state_feed.h"
#include "sim/serve/web_server.h"
#include "sim/serve_fixture.h"
#include "status/status_controller.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;
using testing::errorOf;

TEST_F(ServeFixture, CommandsGetTheScriptAnswersAndRealTimeRefusesWhatNeedsMockTime) {
    json state, advance, answer, bad, huge, fault;
    runWith([&] {
        state = post(R"({"cmd":"state"})");
        advance = post(R"({"cmd":"advance","seconds":1})");
        answer = post(R"({"cmd":"answer","button":"OK"})");
        bad = post(R"({"cmd":"fly"})");
        huge = post(R"({"cmd":"advance","seconds":1e400})");
        fault = post(R"({"cmd":"fault","trashFails":true})");
    });
    ASSERT_TRUE(state.value("ok", false)) << state.dump();
    EXPECT_EQ(state["state"]["running"], false);
    EXPECT_FALSE(advance.value("ok", true));
    EXPECT_NE(errorOf(advance).find("real time"), std::string::npos) << advance.dump();
    EXPECT_EQ(errorOf(answer), "no alert is open");
    EXPECT_NE(errorOf(bad).find("unknown command \"fly\""), std::string::npos);
    EXPECT_NE(errorOf(huge).find("invalid JSON: number overflow"), std::string::npos) << huge;
    EXPECT_EQ(fault["faults"]["trashFails"], true);
    EXPECT_TRUE(machine_.faults().trashFails) << "the command ran on the machine";
}

TEST_F(ServeFixture, RefusesCommandsThatAreNotJsonAndRequestsForAnotherHost) {
    int plainText = 0, otherHost = 0, page = 0;
    runWith([&] {
        plainText = client().Post("/command", R"({"cmd":"quit"})", "text/plain")->status;
        httplib::Headers rebound{{"Host", "evil.example:" + std::to_string(port_)}};
        otherHost = client().Get("/", rebound)->status;
        page = client().Get("/")->status;
    });
    EXPECT_EQ(plainText, 415);
    EXPECT_EQ(otherHost, 403);
    EXPECT_EQ(page, 200);
}

TEST_F(ServeFixture, RequestBodiesAreBoundedWhateverTheirEncoding) {
    // A body sent in chunks, without a length announced.
    const auto chunked = [this](const std::string& path, const std::string& body) {
        auto response = client().Post(
            path,
            [&body](std::size_t offset, httplib::DataSink& sink) {
                if (offset < body.size())
                    return sink.write(body.data() + offset,
                                      std::min<std::size_t>(16 * 1024, body.size() - offset));
                sink.done();
                return true;
            },
            "application/json");
        return response ? response->status : -1;
    };
    const std::string command = R"({"cmd":"state"})";
    int small = 0, padded = 0, notACommand = 0, announced = 0;
    json afterwards;
    runWith([&] {
        small = chunked("/command", command);
        padded = chunked("/command", command + std::string(1024 * 1024, ' '));
        notACommand = chunked("/events", command);
        announced =
            client()
                .Post("/command", command + std::string(100 * 1024, ' '), "application/json")
                ->status;
        afterwards = post(command);
    });
    EXPECT_EQ(small, 200) << "a command in chunks within the bound is carried out";
    EXPECT_EQ(padded, 413);
    // Refused before its body is read, so the connection is dropped with the body unread: the
    // answer may be lost with it, but never is the request carried out.
    EXPECT_TRUE(notACommand == 413 || notACommand == -1) << notACommand;
    EXPECT_EQ(announced, 413);
    EXPECT_TRUE(afterwards.value("ok", false)) << afterwards;
}

TEST_F(ServeFixture, OpenEventStreamsNeverStarveCommands) {
    constexpr int kStreams = 64;
    std::atomic<bool> stop{false};
    std::atomic<int> streaming{0}, refused{0};
    json answer;
    runWith([&] {
        std::vector<std::thread> pages;
        for (int i = 0; i < kStreams; ++i) {
            pages.emplace_back([&] {
                client().Get(
                    "/events",
                    [&](const httplib::Response& response) {
                        ++(response.status == 200 ? streaming : refused);
                        return response.status == 200;
                    },
                    [&](const char*, std::size_t) { return !stop.load(); });
            });
        }
        // Every page has its answer, a stream or a refusal (or the server is stuck).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (streaming + refused < kStreams && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        answer = post(R"({"cmd":"state"})");
        stop = true;
        post(R"({"cmd":"permission","screenRecording":false})");  // an event ends each stream
        for (auto& page : pages)
            page.join();
    });
    EXPECT_TRUE(answer.value("ok", false)) << answer;
    EXPECT_GT(streaming.load(), 0);
    EXPECT_GT(refused.load(), 0) << "streams beyond the bound are answered 503";
}

TEST_F(ServeFixture, ScreenshotWritesOnlyOnTheSimulatedDisk) {
    ScratchFolder outside;
    const std::filesystem::path precious = outside.path() / "precious.txt";
    std::ofstream(precious) << "keep me";
    std::filesystem::create_symlink(outside.path(), root_.path() / "Users" / "ann" / "out");
    // A link to a file that does not exist yet: the path's check finds nothing outside.
    const std::filesystem::path planted = outside.path() / "planted.png";
    std::filesystem::create_symlink(planted, root_.path() / "Users" / "ann" / "dangling.png");

    json onDisk, elsewhere, climbing, throughLink, throughDanglingLink;
    runWith([&] {
        throughDanglingLink = post(R"({"cmd":"screenshot","path":"/Users/ann/dangling.png"})");
        onDisk = post(R"({"cmd":"screenshot","path":"/Users/ann/shot.png"})");
        elsewhere = post(json{{"cmd", "screenshot"}, {"path", precious.string()}}.dump());
        climbing = post(R"({"cmd":"screenshot","path":"/../../precious.txt"})");
        throughLink = post(R"({"cmd":"screenshot","path":"/Users/ann/out/precious.txt"})");
    });
    EXPECT_TRUE(onDisk.value("ok", false)) << onDisk;
    EXPECT_TRUE(std::filesystem::exists(root_.path() / "Users" / "ann" / "shot.png"));
    EXPECT_FALSE(elsewhere.value("ok", true))
        << "a path of the simulated disk, with no such folder";
    for (const json& refused : {climbing, throughLink}) {
        EXPECT_FALSE(refused.value("ok", true)) << refused;
        EXPECT_NE(errorOf(refused).find("path: expected a file on the simulated disk"),
                  std::string::npos)
            << refused;
    }
    EXPECT_FALSE(throughDanglingLink.value("ok", true)) << throughDanglingLink;
    EXPECT_NE(errorOf(throughDanglingLink).find("it is a link"), std::string::npos)
        << throughDanglingLink;
    EXPECT_FALSE(std::filesystem::exists(planted)) << "written outside the root through the link";
    std::ifstream kept(precious);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
}

TEST_F(ServeFixture, EventStreamDeliversTheStateAndEachChange) {
    std::vector<json> states;
    runWith([&] {
        std::atomic<bool> changed{false};
        std::thread change([&] {
            // Once the stream has its first state, a command changes the machine.
            while (feed_.version() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            changed = post(R"({"cmd":"permission","screenRecording":false})").value("ok", false);
        });
        states = readStates(
            [](const json& state) { return state["permissions"]["screenRecording"] == false; });
        change.join();
        EXPECT_TRUE(changed);
    });
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.front()["permissions"]["screenRecording"], true);
    EXPECT_EQ(states.back()["permissions"]["screenRecording"], false);
    EXPECT_FALSE(states.back().contains("log")) << "the log comes as timeline events";
    EXPECT_GT(states.back()["revision"], states.front()["revision"]) << "each state is numbered";
}

// A PNG file's pixels as premultiplied RGBA (every pixel here is opaque); empty when it is not
// a PNG.
Bitmap decodePng(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Bitmap();
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, bitmap.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return Bitmap();
    }
    return bitmap;
}

// A second display at a scale of its own, right of the main one.
class ServeTwoScreens : public ServeFixture {
  protected:
    ServeTwoScreens() : ServeFixture(desktop()) {}

    static DesktopConfig desktop() {
        DesktopConfig config = testing::scriptDesktop();
        config.screens.push_back(ScreenConfig{ScreenRect{1512, 0, 1280, 800}, 1, 24});
        return config;
    }
};

TEST_F(ServeTwoScreens, MenuBarPictureIsTheRenderersPngAtEachScreensScale) {
    std::optional<httplib::Result> main, second, missing;
    json launch;
    Bitmap expected;
    runWith([&] {
        launch = post(R"({"cmd":"launch"})");
        main = client().Get("/screens/0/menubar.png?revision=3");
        second = client().Get("/screens/1/menubar.png");
        missing = client().Get("/screens/2/menubar.png");
        // The bar as the capture draws it, read on the main thread like the server's.
        std::promise<Bitmap> drawn;
        session_.submitTask([&] { drawn.set_value(renderScreenMenuBar(machine_.desktop(), 0)); });
        expected = drawn.get_future().get();
    });
    ASSERT_TRUE(launch.value("ok", false)) << launch.dump();
    ASSERT_TRUE(*main && *second && *missing);
    EXPECT_EQ((*main)->status, 200);
    EXPECT_EQ((*main)->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ((*main)->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    const Bitmap mainBar = decodePng((*main)->body);
    EXPECT_EQ(mainBar.width, 1512 * 2);
    EXPECT_EQ(mainBar.height, 24 * 2);
    EXPECT_EQ(mainBar.pixels, expected.pixels) << "the page sees what the capture sees";

    const Bitmap secondBar = decodePng((*second)->body);
    EXPECT_EQ(secondBar.width, 1280);
    EXPECT_EQ(secondBar.height, 24);

    EXPECT_EQ((*missing)->status, 404);
    EXPECT_NE((*missing)->body.find("there is no screen 2"), std::string::npos);

    // Nothing draws once the session has ended: an answer at once, not a request left hanging.
    auto ended = client().Get("/screens/0/menubar.png");
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 503);
}

// A row of 88 x 30 points (the three controls only) at a place in bottom-left points.
PanelDescription emptyRowAt(double x, double y) {
    PanelDescription panel;
    panel.frame = {x, y, 88, 30};
    panel.contentView.frame = {0, 0, 88, 30};
    panel.contentView.cornerRadius = 10;
    PanelButton quit;
    quit.frame = {56, 4, 22, 22};
    quit.action = PanelAction::quitTapped;
    Image power;
    power.kind = Image::Kind::symbol;
    power.name = "power";
    quit.image = power;
    panel.buttons.push_back(quit);
    return panel;
}

// A display whose bar would take 144 million pixels.
class ServeHugeScreen : public ServeFixture {
  protected:
    ServeHugeScreen()
        : ServeFixture([] {
              DesktopConfig config = testing::scriptDesktop();
              config.screens = {ScreenConfig{ScreenRect{0, 0, 12000, 12000}, 1, 12000}};
              return config;
          }()) {}
};

TEST_F(ServeHugeScreen, MenuBarPictureBeyondTheBoundIsRefusedUndrawn) {
    std::optional<httplib::Result> bar;
    runWith([&] { bar = client().Get("/screens/0/menubar.png"); });
    ASSERT_TRUE(*bar);
    EXPECT_EQ((*bar)->status, 500);
    EXPECT_NE((*bar)->body.find("too large to draw"), std::string::npos) << (*bar)->body;
}

TEST_F(ServeTwoScreens, RowPictureIsTheShownPanelAtItsDisplaysScaleAndMissingOtherwise) {
    int beforeLaunch = 0, noRow = 0, afterOrderOut = 0;
    std::optional<httplib::Result> onMain, onSecond;
    json launch;
    // Under the main display's bar, and under the second display's (1512 + 1000).
    const PanelDescription mainRow = emptyRowAt(1300, 982 - 24 - 32);
    const PanelDescription secondRow = emptyRowAt(2512, 800 - 24 - 32);
    auto onMainThread = [this](std::function<void()> task) {
        std::promise<void> done;
        session_.submitTask([&] {
            task();
            done.set_value();
        });
        done.get_future().wait();
    };
    runWith([&] {
        beforeLaunch = client().Get("/row.png")->status;
        launch = post(R"({"cmd":"launch"})");
        noRow = client().Get("/row.png")->status;
        // The app's own panel host, as the row shows itself through it.
        onMainThread([&] { machine_.app()->panelHost().show(mainRow, {}); });
        onMain = client().Get("/row.png?revision=7");
        onMainThread([&] { machine_.app()->panelHost().show(secondRow, {}); });
        onSecond = client().Get("/row.png");
        onMainThread([&] { machine_.app()->panelHost().orderOut(); });
        afterOrderOut = client().Get("/row.png")->status;
    });
    ASSERT_TRUE(launch.value("ok", false)) << launch.dump();
    EXPECT_EQ(beforeLaunch, 404) << "no app, no row";
    EXPECT_EQ(noRow, 404);
    EXPECT_EQ(afterOrderOut, 404);
    ASSERT_TRUE(*onMain && *onSecond);
    ASSERT_EQ((*onMain)->status, 200);
    EXPECT_EQ((*onMain)->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ((*onMain)->get_header_value("Cache-Control"), "no-store");

    // The panel's own drawing: at 2 pixels per point on the main display, 1 on the second.
    const Bitmap mainPicture = decodePng((*onMain)->body);
    EXPECT_EQ(mainPicture.width, 88 * 2);
    EXPECT_EQ(mainPicture.height, 30 * 2);
    const auto expected = encodePng(renderPanel(mainRow, 2));
    ASSERT_TRUE(std::holds_alternative<std::vector<unsigned char>>(expected));
    const auto& expectedBytes = std::get<std::vector<unsigned char>>(expected);
    EXPECT_EQ((*onMain)->body, std::string(expectedBytes.begin(), expectedBytes.end()));
    const Bitmap secondPicture = decodePng((*onSecond)->body);
    EXPECT_EQ(secondPicture.width, 88);
    EXPECT_EQ(secondPicture.height, 30);
}

TEST_F(ServeFixture, GlyphPictureOnlyForAKeyAndIndexTheStoreHolds) {
    std::vector<std::pair<std::string, int>> statuses;
    std::string body;
    runWith([&] {
        post(R"({"cmd":"launch"})");
        for (const std::string path : {
                 "/glyphs/com.example.unknown/0.png",
                 // Outside text that would climb out of a folder, were it ever one.
                 "/glyphs/..%2Fx/0.png",
                 "/glyphs/%2E%2E/0.png",
                 "/glyphs/../x/0.png",
                 "/glyphs/..%2F..%2F..%2Fetc%2Fpasswd/0.png",
                 "/glyphs/com.example.alpha/-1.png",
                 "/glyphs/com.example.alpha/99999999.png",
             }) {
            auto response = client().Get(path.c_str());
            statuses.emplace_back(path, response ? response->status : 0);
            if (response && path == "/glyphs/%2E%2E/0.png")
                body = response->body;
        }
    });
    for (const auto& [path, status] : statuses)
        EXPECT_EQ(status, 404) << path;
    // The decoded key reached the lookup, which found nothing by that name.
    EXPECT_NE(body.find("the glyph store holds no such picture"), std::string::npos) << body;
}

// Alpha is set to hide and Tuckly hides at launch, photographing what is about to disappear.
class ServeHidingAtLaunch : public ServeFixture {
  protected:
    ServeHidingAtLaunch() : ServeFixture(desktop()) {}

    static DesktopConfig desktop() {
        DesktopConfig config = testing::scriptDesktopWithModes({{testing::kAlphaID, "toggled"}});
        config.defaults["hideOnLaunch"] = PropertyValue(true);
        return config;
    }
};

TEST_F(ServeHidingAtLaunch, GlyphPictureIsTheStoredShotAsPng) {
    std::optional<httplib::Result> stored, encodedKey, otherIndex;
    Bitmap expected;
    std::vector<json> states;
    runWith([&] {
        post(R"({"cmd":"launch"})");
        states = readStates([](const json& state) {
            return state["glyphs"].is_object() &&
                   state["glyphs"]["apps"].contains(testing::kAlphaID);
        });
        stored = client().Get("/glyphs/com.example.alpha/0.png");
        // As the page asks for it: the key URL-encoded.
        encodedKey = client().Get("/glyphs/com%2Eexample%2Ealpha/0.png?capturedAt=1.2");
        otherIndex = client().Get("/glyphs/com.example.alpha/1.png");
        std::promise<Bitmap> read;
        session_.submitTask([&] {
            const Bitmap* picture = findGlyphPicture(
                statusControllerOf(machine_)->pictures().store().shots(), testing::kAlphaID, 0);
            read.set_value(picture ? *picture : Bitmap());
        });
        expected = read.get_future().get();
    });
    ASSERT_FALSE(states.empty());
    ASSERT_FALSE(expected.empty()) << "the launch stored Alpha's picture";
    ASSERT_TRUE(*stored && *encodedKey && *otherIndex);
    ASSERT_EQ((*stored)->status, 200) << (*stored)->body;
    EXPECT_EQ((*stored)->get_header_value("Content-Type"), "image/png");
    const auto png = encodePng(expected);
    ASSERT_TRUE(std::holds_alternative<std::vector<unsigned char>>(png));
    const auto& bytes = std::get<std::vector<unsigned char>>(png);
    EXPECT_EQ((*stored)->body, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ((*encodedKey)->status, 200);
    EXPECT_EQ((*encodedKey)->body, (*stored)->body);
    EXPECT_EQ((*otherIndex)->status, 404) << "Alpha has one item";
}

// The keys of the items on a state's bars (Tuckly's toggle aside), sorted.
std::vector<std::string> itemKeys(const json& state) {
    std::vector<std::string> keys;
    for (const auto& item : state["menubar"]) {
        if (item["key"] != testing::kScriptTucklyID)
            keys.push_back(item["key"]);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST_F(ServeHidingAtLaunch, StoppingSendsEveryOpenStreamTheLastStateBeforeClosingIt) {
    constexpr int kStreams = 2;
    std::vector<json> lastStates(kStreams);
    std::atomic<int> watchingHidden{0};
    std::vector<std::thread> streams;
    json before;
    runWith([&] {
        before = post(R"({"cmd":"state"})")["state"];  // nothing hidden: every item on the bar
        post(R"({"cmd":"launch"})");
        for (int i = 0; i < kStreams; ++i) {
            streams.emplace_back([&, i] {
                bool sawHidden = false;
                // Read to the end of the stream: the server closes it.
                readStates([&](const json& state) {
                    lastStates[i] = state;
                    if (!sawHidden && state["isHidden"] == true &&
                        state["restriction"]["active"] == true) {
                        sawHidden = true;
                        ++watchingHidden;
                    }
                    return false;
                });
            });
        }
        while (watchingHidden.load() < kStreams)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    // As serve mode does: the session has ended the app, then the server stops.
    server_.stop();
    for (auto& stream : streams)
        stream.join();

    for (const json& last : lastStates) {
        ASSERT_TRUE(last.is_object());
        EXPECT_EQ(last["running"], false) << "the last state is Tuckly's end";
        EXPECT_EQ(last["restriction"]["active"], false);
        EXPECT_EQ(itemKeys(last), itemKeys(before)) << "every item is back on the bar";
    }
}

TEST(ServedPictures, GlyphLookupMatchesKeyAndShotIndexExactly) {
    auto shot = [](int index, std::uint8_t shade) {
        Bitmap pixels(2, 2);
        pixels.pixels.assign(pixels.pixels.size(), shade);
        return GlyphShot{index, 100.0 + index * 30, 22,
                         Image::fromBitmap(std::make_shared<Bitmap>(pixels), Size{22, 24})};
    };
    // A rejected middle cut: indexes 0 and 2.
    const ShotMap shots{{"com.example.beta", {shot(0, 10), shot(2, 30)}},
                        {"process:helper", {shot(0, 50)}}};
    struct Case {
        const char* key;
        int index;
        int shade;  // the picture found, -1 for none
    };
    const Case cases[] = {
        {"com.example.beta", 0, 10},
        {"com.example.beta", 2, 30},  // by the shot's index, not its place in the list
        {"com.example.beta", 1, -1},  // the gap
        {"process:helper", 0, 50},
        {"com.example.Beta", 0, -1},  // keys are matched exactly
        {"com.example", 0, -1},
        {"com.example.beta/", 0, -1},
        {"../com.example.beta", 0, -1},
        {"", 0, -1},
    };
    for (const Case& c : cases) {
        const Bitmap* found = findGlyphPicture(shots, c.key, c.index);
        if (c.shade < 0) {
            EXPECT_EQ(found, nullptr) << c.key << " " << c.index;
        } else {
            ASSERT_NE(found, nullptr) << c.key << " " << c.index;
            EXPECT_EQ(found->pixels.front(), c.shade) << c.key << " " << c.index;
        }
    }
}

class ServeOutsideApplications : public ServeFixture {
  protected:
    ServeOutsideApplications() : ServeFixture(desktop()) {}

    static DesktopConfig desktop() {
        DesktopConfig config = testing::scriptDesktopWithModes({{testing::kAlphaID, "always"}});
        config.bundlePath = "/Users/ann/Downloads/Tuckly.app";
        return config;
    }
};

TEST_F(ServeOutsideApplications, AlertOpenInRealTimeIsAnsweredOverHttpWhileTheAppWaits) {
    json launch, answer, quit;
    std::vector<json> states;
    runWith([&] {
        launch = post(R"({"cmd":"launch"})");
        // The move prompt opens 0.6 s after launch, by itself.
        states = readStates([](const json& state) {
            for (const auto& alert : state["alerts"])
                if (alert["open"] == true)
                    return true;
            return false;
        });
        answer = post(R"({"cmd":"answer","button":"Not Now"})");
        quit = post(R"({"cmd":"quit"})");
    });
    EXPECT_TRUE(launch.value("ok", false)) << launch.dump();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back()["alerts"][0]["message"], "Move Tuckly to the Applications folder");
    EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
    EXPECT_TRUE(quit.value("ok", false)) << quit.dump();
    ASSERT_EQ(machine_.alerts().size(), 1u);
    EXPECT_EQ(machine_.alerts()[0].answer, "Not Now");
    EXPECT_FALSE(machine_.isAppRunning()) << "the app ended through its normal path";
}

// An Accessibility press on the scan queue opens an app's menu without any work of the main
// loop: the change wakes the loop, so that its idle observer (the page's feed) looks again at
// once instead of at the next timer.
TEST(BackgroundChangeTest, WakesTheMainLoopSoThatItsObserverLooksAgain) {
    ScratchFolder root;
    RealRunLoop loop;
    Desktop desktop(loop, testing::scriptDesktop(), root.path());
    std::atomic<int> looks{0};
    loop.setIdleHandler([&] { ++looks; });
    std::thread background([&] {
        while (looks.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        desktop.showChangeMadeInBackground();
    });
    // Nothing else is due: without the wake the loop would wait for good.
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && looks.load() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        loop.stop();
    });
    loop.runUntil(LoopMode::defaultMode, [&] { return looks.load() >= 2; });
    background.join();
    watchdog.join();
    EXPECT_EQ(looks.load(), 2) << "one look when the loop settled, one after the change";
}

TEST(StateFeedTest, KeepsAVersionOnlyWhenMoreThanTheClockChanged) {
    StateFeed feed;
    StateFeed::Cursor cursor;
    auto state = [](double time, bool hidden, std::vector<std::string> log) {
        OrderedJson lines = OrderedJson::array();
        for (const auto& message : log)
            lines.push_back(OrderedJson{{"message", message}});
        return OrderedJson{{"time", time}, {"isHidden", hidden}, {"log", lines}};
    };

    EXPECT_TRUE(feed.publish(state(0.1, false, {})));
    auto first = feed.next(cursor, std::chrono::milliseconds(0));
    ASSERT_TRUE(first && first->state);
    EXPECT_EQ(*first->state, R"({"time":0.1,"isHidden":false})");

    EXPECT_FALSE(feed.publish(state(0.2, false, {}))) << "only the clock moved";
    auto idle = feed.next(cursor, std::chrono::milliseconds(0));
    ASSERT_TRUE(idle);
    EXPECT_FALSE(idle->state);
    EXPECT_TRUE(idle->newLogLines.empty());

    EXPECT_TRUE(feed.publish(state(0.3, false, {"hid"})));
    auto logged = feed.next(cursor, std::chrono::milliseconds(0));
    ASSERT_TRUE(logged);
    EXPECT_FALSE(logged->state) << "the log alone goes out as a timeline";
    EXPECT_EQ(logged->newLogLines, std::vector<std::string>{R"({"message":"hid"})"});

    EXPECT_TRUE(feed.publish(state(0.4, true, {"hid", "shown"})));
    StateFeed::Cursor late;
    auto joined = feed.next(late, std::chrono::milliseconds(0));
    ASSERT_TRUE(joined && joined->state);
    EXPECT_EQ(joined->newLogLines.size(), 2u) << "a new stream gets the whole timeline";

    EXPECT_TRUE(feed.publish(state(0.5, false, {"hid", "shown", "quit"})));
    feed.close();
    auto last = feed.next(cursor, std::chrono::milliseconds(1000));
    ASSERT_TRUE(last && last->state) << "what was published before the close still goes out";
    EXPECT_EQ(*last->state, R"({"time":0.5,"isHidden":false})");
    EXPECT_EQ(last->newLogLines,
              (std::vector<std::string>{R"({"message":"shown"})", R"({"message":"quit"})"}));
    EXPECT_FALSE(feed.next(cursor, std::chrono::milliseconds(1000))) << "closed: no waiting";
}

// A state whose hiding the system has not put in force yet, or has: the restriction's answer.
OrderedJson hidingState(double time, bool hidden, bool inForce) {
    return OrderedJson{{"time", time},
                       {"isHidden", hidden},
                       {"restriction", {{"available", true}, {"active", inForce}}}};
}

TEST(StateFeedTest, AStateWhoseHidingIsOnItsWayWaitsForTheSystemsAnswer) {
    StateFeed feed(std::chrono::minutes(1));
    StateFeed::Cursor cursor;
    ASSERT_TRUE(feed.publish(hidingState(0.1, false, false)));
    ASSERT_TRUE(feed.next(cursor, std::chrono::milliseconds(0))->state);

    feed.publish(hidingState(0.2, true, false));
    feed.publish(hidingState(0.25, true, false));
    EXPECT_FALSE(feed.next(cursor, std::chrono::milliseconds(0))->state) << "still on its way";
    feed.publish(hidingState(0.3, true, true));
    auto settled = feed.next(cursor, std::chrono::milliseconds(0));
    ASSERT_TRUE(settled && settled->state);
    EXPECT_EQ(*settled->state, toJsonLine(hidingState(0.3, true, true)));

    // A hiding that went back before the system answered never shows.
    feed.publish(hidingState(0.4, false, false));
    ASSERT_TRUE(feed.next(cursor, std::chrono::milliseconds(0))->state);
    feed.publish(hidingState(0.5, true, false));
    feed.publish(hidingState(0.6, false, false));
    EXPECT_FALSE(feed.next(cursor, std::chrono::milliseconds(0))->state);

    // An item back for a moment after a pick drops the restriction on purpose: at once.
    OrderedJson revealed = hidingState(0.7, true, false);
    revealed["temporarilyShown"] = "com.driftbox.client";
    feed.publish(revealed);
    auto reveal = feed.next(cursor, std::chrono::milliseconds(0));
    EXPECT_TRUE(reveal && reveal->state);
}

TEST(StateFeedTest, AHidingThatStaysOnItsWayGoesOutAfterTheLongestHold) {
    StateFeed feed(std::chrono::milliseconds(30));
    StateFeed::Cursor cursor;
    feed.publish(hidingState(0.1, false, false));
    feed.next(cursor, std::chrono::milliseconds(0));

    feed.publish(hidingState(0.2, true, false));
    // The stream gets it once the hold is over, long before its own timeout.
    auto late = feed.next(cursor, std::chrono::seconds(10));
    ASSERT_TRUE(late && late->state);
    EXPECT_EQ(*late->state, toJsonLine(hidingState(0.2, true, false)));
}

TEST(StateFeedTest, EveryStreamHearsHowManyStreamsAreOpenWhenItChanges) {
    StateFeed feed;
    feed.publish(OrderedJson{{"time", 0.1}, {"isHidden", false}});
    StateFeed::Cursor first;
    feed.streamOpened();
    auto alone = feed.next(first, std::chrono::milliseconds(0));
    ASSERT_TRUE(alone && alone->state);
    EXPECT_EQ(alone->openStreams, 1u) << "a new stream hears the count with its first state";

    StateFeed::Cursor second;
    feed.streamOpened();
    // The first stream wakes for the second one, with nothing else new.
    auto joined = feed.next(first, std::chrono::seconds(10));
    ASSERT_TRUE(joined);
    EXPECT_FALSE(joined->state);
    EXPECT_EQ(joined->openStreams, 2u);
    EXPECT_EQ(feed.next(second, std::chrono::milliseconds(0))->openStreams, 2u);
    EXPECT_FALSE(feed.next(first, std::chrono::milliseconds(0))->openStreams) << "unchanged";

    feed.streamEnded();
    EXPECT_EQ(feed.next(first, std::chrono::seconds(10))->openStreams, 1u);
    feed.streamEnded();
    feed.streamEnded();  // one end too many is no wrap-around
    StateFeed::Cursor third;
    EXPECT_EQ(feed.next(third, std::chrono::milliseconds(0))->openStreams, std::nullopt)
        << "none open: as a new cursor starts";
}

}  // namespace
}  // namespace tuckly::sim
