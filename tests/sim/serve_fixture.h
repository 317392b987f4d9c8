#pragma once

// The serve mode's parts over a real socket on 127.0.0.1: the machine's main thread is the
// test's, a client runs on another.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "sim/process/scratch_folder.h"
#include "sim/runloop/real_run_loop.h"
#include "sim/script/script_session.h"
#include "sim/script/state_sections.h"
#include "sim/script_harness.h"
#include "sim/serve/state_feed.h"
#include "sim/serve/web_server.h"

namespace tuckly::sim {

using nlohmann::json;

// The page's folder: one file is enough to serve.
class WebFolder {
  public:
    WebFolder() { std::ofstream(folder_.path() / "index.html") << "<title>sim</title>"; }
    const std::filesystem::path& path() const { return folder_.path(); }

  private:
    ScratchFolder folder_;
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

    ScratchFolder root_;
    WebFolder web_;
    RealRunLoop loop_;
    Machine machine_;
    ScriptSession session_;
    StateFeed feed_;
    WebServer server_;
    int port_ = 0;
};

}  // namespace tuckly::sim
