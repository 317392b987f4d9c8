// The simulator page's server over a real socket on 127.0.0.1: commands in, the session's
// answers out, the event stream delivering changes, and what real time refuses.

#include <gtest/gtest.h>
#include <httplib.h>
#include <png.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "sim/runloop/real_run_loop.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/script/state_sections.h"
#include "sim/script_harness.h"
#include "sim/serve/state_feed.h"
#include "sim/serve/web_server.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;
using testing::errorOf;
using testing::TempFolder;

// The page's folder: one file is enough to serve.
class WebFolder {
  public:
    WebFolder() { std::ofstream(folder_.path() / "index.html") << "<title>sim</title>"; }
    const std::filesystem::path& path() const { return folder_.path(); }

  private:
    TempFolder folder_;
};

// The serve mode's parts on this thread (the machine's main thread) and a client on another.
class ServeFixture : public ::testing::Test {
  protected:
    explicit ServeFixture(DesktopConfig config = testing::scriptDesktop())
        : machine_(loop_, std::move(config), root_.path()),
          session_(loop_, machine_, scriptCommands()),
          server_(session_, feed_, web_.path()) {
        session_.setIdleObserver([this] { feed_.publish(stateToJson(machine_)); });
        const auto bound = server_.bind(0);
        port_ = std::get<int>(bound);
        server_.start();
    }

    // Runs the session while `client` runs on a thread of its own; the session ends when the
    // client is done.
    void runWith(const std::function<void()>& client) {
        std::thread thread([&] {
            client();
            session_.endInput();
        });
        session_.run();
        thread.join();
    }

    httplib::Client client() const {
        httplib::Client client(WebServer::kHost, port_);
        client.set_read_timeout(std::chrono::seconds(20));
        return client;
    }

    json post(const std::string& body) const {
        auto response = client().Post("/command", body, "application/json");
        if (!response)
            return json{{"ok", false}, {"error", "no response"}};
        return json::parse(response->body);
    }

    // The state events of one stream, until `enough` says so.
    std::vector<json> readStates(const std::function<bool(const json&)>& enough) const {
        std::vector<json> states;
        std::string buffer;
        client().Get("/events", [&](const char* data, std::size_t length) {
            buffer.append(data, length);
            for (std::size_t end; (end = buffer.find("\n\n")) != std::string::npos;) {
                const std::string event = buffer.substr(0, end);
                buffer.erase(0, end + 2);
                // "event: state", "id: <revision>", "data: <the state>", one line each.
                const std::string prefix = "event: state\nid: ";
                const std::size_t dataAt = event.find("\ndata: ");
                if (event.rfind(prefix, 0) == 0 && dataAt != std::string::npos) {
                    states.push_back(json::parse(event.substr(dataAt + 7)));
                    states.back()["revision"] =
                        std::stoull(event.substr(prefix.size(), dataAt - prefix.size()));
                    if (enough(states.back()))
                        return false;
                }
            }
            return true;
        });
        return states;
    }

    TempFolder root_;
    WebFolder web_;
    RealRunLoop loop_;
    Machine machine_;
    ScriptSession session_;
    StateFeed feed_;
    WebServer server_;
    int port_ = 0;
};

TEST_F(ServeFixture, CommandsGetTheScriptAnswersAndRealTimeRefusesWhatNeedsMockTime) {
    json state, advance, answer, bad, fault;
    runWith([&] {
        state = post(R"({"cmd":"state"})");
        advance = post(R"({"cmd":"advance","seconds":1})");
        answer = post(R"({"cmd":"answer","button":"OK"})");
        bad = post(R"({"cmd":"fly"})");
        fault = post(R"({"cmd":"fault","trashFails":true})");
    });
    ASSERT_TRUE(state.value("ok", false)) << state.dump();
    EXPECT_EQ(state["state"]["running"], false);
    EXPECT_FALSE(advance.value("ok", true));
    EXPECT_NE(errorOf(advance).find("real time"), std::string::npos) << advance.dump();
    EXPECT_EQ(errorOf(answer), "no alert is open");
    EXPECT_NE(errorOf(bad).find("unknown command \"fly\""), std::string::npos);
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

    feed.close();
    EXPECT_FALSE(feed.next(cursor, std::chrono::milliseconds(1000))) << "closed: no waiting";
}

}  // namespace
}  // namespace tuckly::sim
