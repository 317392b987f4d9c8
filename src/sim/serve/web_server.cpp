#include "sim/serve/web_server.h"

#include <httplib.h>

#include <charconv>
#include <functional>
#include <future>

#include "sim/machine.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/screens/screenshot.h"
#include "sim/script/script_session.h"
#include "sim/serve/served_pictures.h"
#include "sim/serve/state_feed.h"

namespace tuckly::sim {

namespace {

// Each open page holds one thread with its event stream; the rest answer commands.
constexpr std::size_t kServerThreads = 16;
// A command is one short JSON object.
constexpr std::size_t kLongestRequest = 64 * 1024;

constexpr const char* kJson = "application/json";

std::string errorAnswer(const std::string& message) {
    return toJsonLine(OrderedJson{{"ok", false}, {"error", message}});
}

// One Server-Sent Event; the data is one line of JSON.
std::string event(const std::string& name, const std::string& data, std::string id = "") {
    return "event: " + name + "\n" + (id.empty() ? "" : "id: " + id + "\n") + "data: " + data +
           "\n\n";
}

std::string timelineData(const std::vector<std::string>& lines) {
    std::string data = "[";
    for (std::size_t i = 0; i < lines.size(); ++i)
        data += (i ? "," : "") + lines[i];
    return data + "]";
}

// The digits a route's pattern matched (at most six, so no overflow).
std::size_t numberIn(const std::string& digits) {
    std::size_t number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
}

bool isJson(const httplib::Request& request) {
    const std::string type = request.get_header_value("Content-Type");
    return type.rfind(kJson, 0) == 0;
}

}  // namespace

struct WebServer::Impl {
    Impl(ScriptSession& session_, StateFeed& feed_, std::filesystem::path webRoot_)
        : session(session_), feed(feed_), webRoot(std::move(webRoot_)) {}

    ScriptSession& session;
    StateFeed& feed;
    std::filesystem::path webRoot;
    httplib::Server server;
    int port = 0;

    void setUp();
    bool isOwnHost(const httplib::Request& request) const;
    void command(const httplib::Request& request, httplib::Response& response);
    void events(httplib::Response& response);
    // Draws with `draw` on the main thread, which owns the desktop and the app, and answers
    // with the PNG; 404 with `missing` when there is nothing to draw.
    void picture(httplib::Response& response, std::function<Bitmap(Machine&)> draw,
                 const std::string& missing);
};

void WebServer::Impl::setUp() {
    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    server.set_payload_max_length(kLongestRequest);
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            if (isOwnHost(request))
                return httplib::Server::HandlerResponse::Unhandled;
            response.status = 403;
            response.set_content(errorAnswer("unknown host: open the page at http://127.0.0.1:" +
                                             std::to_string(port) + "/"),
                                 kJson);
            return httplib::Server::HandlerResponse::Handled;
        });
    server.set_mount_point("/", webRoot.string());
    server.Post("/command", [this](const httplib::Request& request, httplib::Response& response) {
        command(request, response);
    });
    server.Get("/events",
               [this](const httplib::Request&, httplib::Response& response) { events(response); });
    server.Get(R"(/screens/(\d{1,4})/menubar\.png)", [this](const httplib::Request& request,
                                                            httplib::Response& response) {
        const std::string screenText = request.matches[1];
        const std::size_t screen = numberIn(screenText);
        picture(
            response,
            [screen](Machine& machine) { return renderScreenMenuBar(machine.desktop(), screen); },
            "there is no screen " + screenText);
    });
    server.Get("/row.png", [this](const httplib::Request&, httplib::Response& response) {
        picture(response, shownPanelPicture, "no row is shown");
    });
    // The key is only ever compared with the store's keys; it names no file.
    server.Get(R"(/glyphs/([^/]{1,200})/(\d{1,6})\.png)", [this](const httplib::Request& request,
                                                                 httplib::Response& response) {
        const std::string key = request.matches[1];
        const int index = int(numberIn(request.matches[2]));
        picture(
            response,
            [key, index](Machine& machine) { return storedGlyphPicture(machine, key, index); },
            "the glyph store holds no such picture");
    });
}

bool WebServer::Impl::isOwnHost(const httplib::Request& request) const {
    const std::string host = request.get_header_value("Host");
    const std::string suffix = ":" + std::to_string(port);
    return host == std::string(kHost) + suffix || host == "localhost" + suffix;
}

void WebServer::Impl::command(const httplib::Request& request, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    if (!isJson(request)) {
        response.status = 415;
        response.set_content(errorAnswer("send the command as application/json"), kJson);
        return;
    }
    auto answer = std::make_shared<std::promise<std::string>>();
    std::future<std::string> answered = answer->get_future();
    session.submit(request.body,
                   [answer](const OrderedJson& json) { answer->set_value(toJsonLine(json)); });
    if (answered.wait_for(kAnswerTimeout) != std::future_status::ready) {
        response.status = 504;
        response.set_content(
            errorAnswer("no answer within " + std::to_string(kAnswerTimeout.count()) +
                        " s: the app is busy; the command may still run"),
            kJson);
        return;
    }
    response.set_content(answered.get(), kJson);
}

void WebServer::Impl::events(httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    auto cursor = std::make_shared<StateFeed::Cursor>();
    response.set_chunked_content_provider(
        "text/event-stream", [this, cursor](std::size_t, httplib::DataSink& sink) {
            const std::optional<StateFeed::Update> update = feed.next(
                *cursor, std::chrono::duration_cast<std::chrono::milliseconds>(kHeartbeat));
            if (!update) {
                sink.done();
                return true;
            }
            std::string text;
            if (update->state)
                text += event("state", *update->state, std::to_string(update->revision));
            if (!update->newLogLines.empty())
                text += event("timeline", timelineData(update->newLogLines));
            if (text.empty())
                text = ": still here\n\n";
            return sink.write(text.data(), text.size());
        });
}

void WebServer::Impl::picture(httplib::Response& response, std::function<Bitmap(Machine&)> draw,
                              const std::string& missing) {
    response.set_header("Cache-Control", "no-store");
    auto drawn = std::make_shared<std::promise<Bitmap>>();
    std::future<Bitmap> picture = drawn->get_future();
    // The session outlives the server; the server may not outlive a task it gave up on. Only
    // the task holds the promise, so that a task dropped unrun wakes this thread at once.
    session.submitTask([&machine = session.machine(), drawn = std::move(drawn),
                        draw = std::move(draw)] { drawn->set_value(draw(machine)); });
    if (picture.wait_for(kAnswerTimeout) != std::future_status::ready) {
        response.status = 504;
        response.set_content(errorAnswer("the app is busy: no picture within " +
                                         std::to_string(kAnswerTimeout.count()) + " s"),
                             kJson);
        return;
    }
    Bitmap bitmap;
    try {
        bitmap = picture.get();
    } catch (const std::future_error&) {
        response.status = 503;
        response.set_content(errorAnswer("the session has ended"), kJson);
        return;
    }
    if (bitmap.empty()) {
        response.status = 404;
        response.set_content(errorAnswer(missing), kJson);
        return;
    }
    auto encoded = encodePng(bitmap);
    if (auto* message = std::get_if<std::string>(&encoded)) {
        response.status = 500;
        response.set_content(errorAnswer(*message), kJson);
        return;
    }
    const auto& bytes = std::get<std::vector<unsigned char>>(encoded);
    response.set_content(reinterpret_cast<const char*>(bytes.data()), bytes.size(), "image/png");
}

WebServer::WebServer(ScriptSession& session, StateFeed& feed, std::filesystem::path webRoot)
    : impl_(std::make_unique<Impl>(session, feed, std::move(webRoot))) {
    impl_->setUp();
}

WebServer::~WebServer() {
    stop();
}

std::variant<int, std::string> WebServer::bind(int port) {
    if (port == 0) {
        impl_->port = impl_->server.bind_to_any_port(kHost);
        if (impl_->port < 0)
            return std::string("cannot listen on ") + kHost;
    } else if (impl_->server.bind_to_port(kHost, port)) {
        impl_->port = port;
    } else {
        return std::string("cannot listen on ") + kHost + ":" + std::to_string(port) + " (in use?)";
    }
    return impl_->port;
}

void WebServer::start() {
    thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
}

void WebServer::stop() {
    impl_->feed.close();
    impl_->server.stop();
    if (thread_.joinable())
        thread_.join();
}

}  // namespace tuckly::sim
