#pragma once

// The simulator page's server: the page's files, the commands of the script session over HTTP
// and a stream of what changed, on 127.0.0.1 only.
//
//   GET  /            the page (files of the web folder)
//   POST /command     one command as JSON (Content-Type application/json); the session's
//                     answer as JSON, the same answer script mode gives
//   GET  /events      Server-Sent Events: "state" (the state without its log, its revision as
//                     the event's id) whenever it changes, "timeline" (the log lines written
//                     since) whenever lines are added
//   GET  /screens/N/menubar.png
//                     screen N's menu bar as PNG, drawn on the main thread by the renderer the
//                     screen capture uses, at the screen's scale
//   GET  /row.png     the second row alone, as the window server shows it, at the scale of
//                     its display; 404 while no row is shown
//   GET  /glyphs/KEY/INDEX.png
//                     the picture the app's glyph store holds for an app key (URL-encoded)
//                     and a shot index; 404 when the store holds no such picture
//
// Requests must name this server in their Host header (127.0.0.1 or localhost with its port),
// and commands must be sent as JSON, which a page of another site cannot do without asking
// first: no other site open in the browser can drive the simulator.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <variant>

namespace tuckly::sim {

class ScriptSession;
class StateFeed;

class WebServer {
  public:
    static constexpr const char* kHost = "127.0.0.1";
    // How long a request waits for its command's answer before giving up on it.
    static constexpr std::chrono::seconds kAnswerTimeout{30};
    // How often an idle event stream sends a comment, so that a closed page frees its thread.
    static constexpr std::chrono::seconds kHeartbeat{10};
    // How long stop() waits for the event streams to send the last state and end.
    static constexpr std::chrono::milliseconds kLastStateTimeout{2000};

    WebServer(ScriptSession& session, StateFeed& feed, std::filesystem::path webRoot);
    ~WebServer();  // stops
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds 127.0.0.1:port (0: a free port). The port bound, or what went wrong.
    std::variant<int, std::string> bind(int port);
    // Serves on a thread of its own, after bind.
    void start();
    // Ends the event streams (closing the feed) once each has sent what was published before,
    // then stops serving; waits for the requests in progress. Safe to call twice.
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::thread thread_;
};

}  // namespace tuckly::sim
