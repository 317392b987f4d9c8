#include "sim/serve/web_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <locale>
#include <mutex>
#include <thread>

#include "sim/machine.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/screens/screenshot.h"
#include "sim/script/script_session.h"
#include "sim/serve/served_pictures.h"
#include "sim/serve/state_feed.h"

namespace tuckly::sim {

namespace {

// Each connection holds one thread while it is served and each open event stream holds one for
// its life; at most kMostEventStreams are served at once (more are answered 503), so the other
// threads always remain for commands, pictures and the page's files. Connections beyond the
// threads wait in the pool's queue, not in the kernel's.
constexpr std::size_t kServerThreads = 128;
constexpr std::size_t kMostEventStreams = 32;
// The kernel's queue of connections not yet accepted (the library asks for 5).
constexpr int kListenBacklog = 1024;
// How long a connection may stay silent: before its request, between two reads of its headers
// or body. A connection that sends nothing frees its thread after this.
constexpr std::chrono::seconds kQuietLimit{2};
// Requests with more header bytes or fields than this are answered 431.
constexpr std::size_t kLongestHeaders = 16 * 1024;
constexpr std::size_t kMostHeaders = 64;
// A command is one short JSON object; no other request has a body.
constexpr std::size_t kLongestRequest = 64 * 1024;
// A body beyond kLongestRequest is read on (and dropped) up to this much so that the refusal
// reaches the client; past it, the connection is dropped unread.
constexpr std::size_t kLongestDrain = 8 * 1024 * 1024;

constexpr const char* kJson = "application/json";
// The server's own first request (kWarmUpPath) waits no longer than this.
constexpr std::chrono::seconds kWarmUpTimeout{2};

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

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The media type of the body, without its parameters; media types ignore case.
bool isJson(const httplib::Request& request) {
    if (request.get_header_value_count("Content-Type") != 1)
        return false;
    const std::string type = request.get_header_value("Content-Type");
    std::string media = type.substr(0, type.find(';'));
    while (!media.empty() && (media.back() == ' ' || media.back() == '\t'))
        media.pop_back();
    return lowercase(media) == kJson;
}

std::size_t headerBytes(const httplib::Request& request) {
    std::size_t bytes = 0;
    for (const auto& [name, value] : request.headers)
        bytes += name.size() + value.size() + 4;  // ": " and the line's end
    return bytes;
}

// The event stream and the pictures are read by the page itself; a page of another site may
// still ask for them (without reading the answer), which would hold a stream's thread or make
// the main thread draw for nothing. Browsers name the asking site in Origin and Sec-Fetch-Site.
bool isFromAnotherSite(const httplib::Request& request, const std::string& ownOrigins) {
    if (request.has_header("Sec-Fetch-Site")) {
        const std::string site = request.get_header_value("Sec-Fetch-Site");
        if (site != "same-origin" && site != "none")
            return true;
    }
    if (!request.has_header("Origin"))
        return false;
    const std::string origin = request.get_header_value("Origin");
    return request.get_header_value_count("Origin") != 1 ||
           ownOrigins.find(" " + origin + " ") == std::string::npos;
}

// The C locale's character facet fills its widen and narrow tables on first use, from whichever
// thread gets there first, by copying into them and comparing (libstdc++'s
// ctype<char>::_M_widen_init and _M_narrow_init, GCC bug 77704). The library's routes are
// std::regex, which reads the tables on every worker thread, so two first requests at once wrote
// and read the same table unordered. Filled here, before any worker starts, they are only read.
void fillCharacterTables() {
    const auto& characters = std::use_facet<std::ctype<char>>(std::locale());
    char all[256];
    char converted[256];
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    characters.widen(all, all + sizeof(all), converted);
    characters.narrow(all, all + sizeof(all), '\0', converted);
}

// An empty answer in the event streams' form (a chunked body), asked for once by the server
// itself before anyone else can connect. The compiled library builds some state of its chunked
// responses on the first one, on whichever worker serves it; two first streams at once built and
// read it unordered (one worker's memcpy against another's memcmp on the same block). After
// one such answer, served alone, every later worker finds it built: the workers take their
// connections from the pool's queue under its lock, which the first worker has released since.
constexpr const char* kWarmUpPath = "/warm-up";

bool isReadByThePageOnly(const httplib::Request& request) {
    return request.path == "/events" || (request.path.size() > 4 && request.path.ends_with(".png"));
}

bool isCommand(const httplib::Request& request) {
    return request.method == "POST" && request.path == "/command";
}

// The announced length of the body: 0 without one, the largest number for one that is not a
// number (refused as too long).
std::uint64_t announcedLength(const httplib::Request& request) {
    if (!request.has_header("Content-Length"))
        return 0;
    const std::string text = request.get_header_value("Content-Length");
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error != std::errc() || end != text.data() + text.size())
        return std::numeric_limits<std::uint64_t>::max();
    return length;
}

bool hasBody(const httplib::Request& request) {
    return request.has_header("Transfer-Encoding") || announcedLength(request) > 0;
}

// A command's body, read through `reader` whatever its encoding (chunked, compressed or
// plain) and never kept beyond kLongestRequest; or the status and message of a refusal.
std::variant<std::string, std::pair<int, std::string>> boundedBody(
    const httplib::Request& request, const httplib::ContentReader& reader) {
    const std::string tooLong =
        "a command is at most " + std::to_string(kLongestRequest / 1024) + " KiB";
    if (announcedLength(request) > kLongestDrain)
        return std::pair{413, tooLong};  // not read at all: the connection is dropped
    std::string body;
    std::size_t received = 0;
    const bool complete = reader([&](const char* data, std::size_t length) {
        received += length;
        if (received <= kLongestRequest)
            body.append(data, length);
        return received <= kLongestDrain;
    });
    if (received > kLongestRequest)
        return std::pair{413, tooLong};
    if (!complete)
        return std::pair{400, std::string("the command could not be read")};
    return body;
}

}  // namespace

struct WebServer::Impl {
    Impl(ScriptSession& session_, StateFeed& feed_, std::filesystem::path webRoot_)
        : session(session_), feed(feed_), webRoot(std::move(webRoot_)) {}

    ScriptSession& session;
    StateFeed& feed;
    std::filesystem::path webRoot;
    httplib::Server server;
    int listening = -1;  // the listening socket, once bound
    int port = 0;
    std::string ownOrigins;  // the page's origins, each between spaces
    std::atomic<std::size_t> openStreams{0};
    std::mutex streamsMutex;
    std::condition_variable streamEnded;

    void endStream();
    // Waits until every event stream has sent what the closed feed still had and ended, for at
    // most `limit` (a page that stopped reading holds its stream until its write times out).
    void awaitStreamsEnded(std::chrono::milliseconds limit);

    void setUp();
    bool isOwnHost(const httplib::Request& request) const;
    void command(const httplib::Request& request, httplib::Response& response,
                 const httplib::ContentReader& reader);
    void events(httplib::Response& response);
    // Draws with `draw` on the main thread, which owns the desktop and the app, and answers
    // with the PNG; 404 with `missing` when there is nothing to draw, 500 with `failure` when
    // it draws nothing although there is.
    void picture(httplib::Response& response, std::function<Bitmap(Machine&)> draw,
                 std::function<bool(const Machine&)> exists, const std::string& missing,
                 const std::string& failure);
};

void WebServer::Impl::setUp() {
    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    // The reader of a command's body bounds what is kept; up to here a body is read through.
    server.set_payload_max_length(kLongestDrain);
    // One request per connection: a request refused before its body was read leaves nothing
    // behind that could be taken for the next request.
    server.set_keep_alive_max_count(1);
    // Responses go out in several writes (headers, then the body or each event's chunk); with
    // Nagle's algorithm a later write waits for the peer's delayed acknowledgement of the first,
    // which put about 10 ms on every state and picture the page waits for.
    server.set_tcp_nodelay(true);
    // Exclusive: the library's default lets a second server bind the same port (SO_REUSEPORT)
    // and take half of the requests. SO_REUSEADDR only lets a restart bind while the last
    // run's connections linger.
    server.set_socket_options([this](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listening = socket;
    });
    server.set_keep_alive_timeout(kQuietLimit.count());
    server.set_read_timeout(kQuietLimit);
    server.set_pre_routing_handler([this](const httplib::Request& request,
                                          httplib::Response& response) {
        const auto refuse = [&response](int status, const std::string& message) {
            response.status = status;
            response.set_content(errorAnswer(message), kJson);
            return httplib::Server::HandlerResponse::Handled;
        };
        if (request.headers.size() > kMostHeaders || headerBytes(request) > kLongestHeaders)
            return refuse(431, "at most " + std::to_string(kMostHeaders) + " header fields and " +
                                   std::to_string(kLongestHeaders / 1024) + " KiB of headers");
        if (request.get_header_value_count("Host") > 1)
            return refuse(400, "a request names one Host");
        if (!isOwnHost(request))
            return refuse(403, "unknown host: open the page at http://127.0.0.1:" +
                                   std::to_string(port) + "/");
        if (isReadByThePageOnly(request) && isFromAnotherSite(request, ownOrigins))
            return refuse(403, "only the simulator's own page reads its events and pictures");
        if (!isCommand(request) && hasBody(request))
            return refuse(413, "only a command (POST /command) has a body");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_mount_point("/", webRoot.string());
    server.Post("/command", [this](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
        command(request, response, reader);
    });
    server.Get("/events",
               [this](const httplib::Request&, httplib::Response& response) { events(response); });
    server.Get(kWarmUpPath, [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain",
                                              [](std::size_t, httplib::DataSink& sink) {
                                                  sink.done();
                                                  return true;
                                              });
    });
    server.Get(R"(/screens/(\d{1,4})/menubar\.png)", [this](const httplib::Request& request,
                                                            httplib::Response& response) {
        const std::string screenText = request.matches[1];
        const std::size_t screen = numberIn(screenText);
        picture(
            response,
            [screen](Machine& machine) { return renderScreenMenuBar(machine.desktop(), screen); },
            [screen](const Machine& machine) {
                return screen < machine.desktop().screens().size();
            },
            "there is no screen " + screenText,
            "the bar of screen " + screenText + " is too large to draw (more than " +
                std::to_string(kLargestBarPixels) + " pixels)");
    });
    server.Get("/row.png", [this](const httplib::Request&, httplib::Response& response) {
        picture(response, shownPanelPicture, nullptr, "no row is shown", "");
    });
    // The key is only ever compared with the store's keys; it names no file.
    server.Get(R"(/glyphs/([^/]{1,200})/(\d{1,6})\.png)", [this](const httplib::Request& request,
                                                                 httplib::Response& response) {
        const std::string key = request.matches[1];
        const int index = int(numberIn(request.matches[2]));
        picture(
            response,
            [key, index](Machine& machine) { return storedGlyphPicture(machine, key, index); },
            nullptr, "the glyph store holds no such picture", "");
    });
}

bool WebServer::Impl::isOwnHost(const httplib::Request& request) const {
    const std::string host = request.get_header_value("Host");
    const std::string suffix = ":" + std::to_string(port);
    return host == std::string(kHost) + suffix || host == "localhost" + suffix;
}

void WebServer::Impl::command(const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
    response.set_header("Cache-Control", "no-store");
    auto body = boundedBody(request, reader);
    if (auto* refusal = std::get_if<std::pair<int, std::string>>(&body)) {
        response.status = refusal->first;
        response.set_content(errorAnswer(refusal->second), kJson);
        return;
    }
    if (!isJson(request)) {
        response.status = 415;
        response.set_content(errorAnswer("send the command as application/json"), kJson);
        return;
    }
    auto answer = std::make_shared<std::promise<std::string>>();
    std::future<std::string> answered = answer->get_future();
    session.submit(std::move(std::get<std::string>(body)),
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
    if (openStreams.fetch_add(1) >= kMostEventStreams) {
        endStream();
        response.status = 503;
        response.set_content(errorAnswer("too many open event streams (at most " +
                                         std::to_string(kMostEventStreams) +
                                         "): close another page of the simulator"),
                             kJson);
        return;
    }
    feed.streamOpened();
    auto cursor = std::make_shared<StateFeed::Cursor>();
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, cursor](std::size_t, httplib::DataSink& sink) {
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
            if (update->openStreams)
                text += event("pages", std::to_string(*update->openStreams));
            if (text.empty())
                text = ": still here\n\n";
            return sink.write(text.data(), text.size());
        },
        [this](bool) {
            feed.streamEnded();
            endStream();
        });
}

void WebServer::Impl::endStream() {
    {
        std::lock_guard lock(streamsMutex);
        openStreams.fetch_sub(1);
    }
    streamEnded.notify_all();
}

void WebServer::Impl::awaitStreamsEnded(std::chrono::milliseconds limit) {
    std::unique_lock lock(streamsMutex);
    streamEnded.wait_for(lock, limit, [this] { return openStreams.load() == 0; });
}

void WebServer::Impl::picture(httplib::Response& response, std::function<Bitmap(Machine&)> draw,
                              std::function<bool(const Machine&)> exists,
                              const std::string& missing, const std::string& failure) {
    response.set_header("Cache-Control", "no-store");
    struct Drawn {
        Bitmap bitmap;
        bool found = true;
    };
    const bool toldMissingApart = static_cast<bool>(exists);
    auto drawn = std::make_shared<std::promise<Drawn>>();
    std::future<Drawn> picture = drawn->get_future();
    // The session outlives the server; the server may not outlive a task it gave up on. Only
    // the task holds the promise, so that a task dropped unrun wakes this thread at once.
    session.submitTask([&machine = session.machine(), drawn = std::move(drawn),
                        draw = std::move(draw), exists = std::move(exists)] {
        const bool found = !exists || exists(machine);
        drawn->set_value(Drawn{found ? draw(machine) : Bitmap(), found});
    });
    if (picture.wait_for(kAnswerTimeout) != std::future_status::ready) {
        response.status = 504;
        response.set_content(errorAnswer("the app is busy: no picture within " +
                                         std::to_string(kAnswerTimeout.count()) + " s"),
                             kJson);
        return;
    }
    Drawn result;
    try {
        result = picture.get();
    } catch (const std::future_error&) {
        response.status = 503;
        response.set_content(errorAnswer("the session has ended"), kJson);
        return;
    }
    const Bitmap& bitmap = result.bitmap;
    if (bitmap.empty()) {
        const bool refused = toldMissingApart && result.found;
        response.status = refused ? 500 : 404;
        response.set_content(errorAnswer(refused ? failure : missing), kJson);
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
    // Listening again on a listening socket only changes its queue's length.
    ::listen(impl_->listening, kListenBacklog);
    const std::string suffix = ":" + std::to_string(impl_->port);
    impl_->ownOrigins =
        std::string(" http://") + kHost + suffix + " http://localhost" + suffix + " ";
    return impl_->port;
}

void WebServer::start() {
    fillCharacterTables();
    thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
    // The library's stop() does nothing until its loop has marked itself running, so a stop
    // right after the start would leave the loop running for good: wait for the mark (set
    // first thing on a bound socket), bounded in case the loop never starts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (impl_->server.is_running()) {
        httplib::Client self(kHost, impl_->port);
        self.set_connection_timeout(kWarmUpTimeout);
        self.set_read_timeout(kWarmUpTimeout);
        self.Get(kWarmUpPath);
    }
}

void WebServer::stop() {
    // Streams first: a stopping server sends nothing more, so each stream gets to write the
    // last state before the server goes.
    impl_->feed.close();
    impl_->awaitStreamsEnded(kLastStateTimeout);
    impl_->server.stop();
    if (thread_.joinable())
        thread_.join();
}

}  // namespace tuckly::sim
