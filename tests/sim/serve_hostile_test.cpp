// The simulator page's server against careless and hostile clients: another server on its
// port, pages of other sites, oversized or ambiguous requests and connections that say nothing.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sim/serve_fixture.h"

namespace tuckly::sim {
namespace {

using testing::errorOf;

// A connection to the server that sends nothing; closed with the object.
class SilentConnection {
  public:
    explicit SilentConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        inet_pton(AF_INET, WebServer::kHost, &address.sin_addr);
        connected_ =
            ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~SilentConnection() { ::close(socket_); }
    SilentConnection(const SilentConnection&) = delete;
    SilentConnection& operator=(const SilentConnection&) = delete;
    bool connected() const { return connected_; }

  private:
    int socket_;
    bool connected_ = false;
};

TEST_F(ServeFixture, SecondServerOnAPortInUseIsRefused) {
    StateFeed otherFeed;
    WebServer second(session_, otherFeed, web_.path());
    const auto bound = second.bind(port_);
    ASSERT_TRUE(std::holds_alternative<std::string>(bound)) << "both servers listen on one port";
    EXPECT_EQ(std::get<std::string>(bound),
              "cannot listen on 127.0.0.1:" + std::to_string(port_) + " (in use?)");
}

TEST_F(ServeFixture, EventsAndPicturesAreServedToTheOwnPageOnly) {
    const std::string own = "http://127.0.0.1:" + std::to_string(port_);
    struct Case {
        std::string path;
        httplib::Headers headers;
        int status;
    };
    // /row.png answers 404 while no row is shown: past every check, without drawing.
    const std::vector<Case> cases = {
        {"/events", {{"Origin", "http://evil.example"}}, 403},
        {"/events", {{"Sec-Fetch-Site", "cross-site"}}, 403},
        {"/row.png", {{"Sec-Fetch-Site", "same-site"}}, 403},
        {"/screens/0/menubar.png", {{"Origin", "null"}}, 403},
        {"/row.png", {{"Origin", own}, {"Origin", "http://evil.example"}}, 403},
        {"/row.png", {{"Origin", own}, {"Sec-Fetch-Site", "same-origin"}}, 404},
        {"/row.png", {{"Sec-Fetch-Site", "none"}}, 404},
        {"/row.png", {}, 404},
        // The page's files may be opened from anywhere: they are the way in.
        {"/", {{"Sec-Fetch-Site", "cross-site"}}, 200},
    };
    std::vector<int> statuses;
    runWith([&] {
        for (const Case& c : cases) {
            auto response = client().Get(c.path, c.headers);
            statuses.push_back(response ? response->status : -1);
        }
    });
    ASSERT_EQ(statuses.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(statuses[i], cases[i].status) << cases[i].path << " case " << i;
}

TEST_F(ServeFixture, HeadersAreBoundedInBytesAndFields) {
    httplib::Headers many, long_;
    for (int i = 0; i < 100; ++i)
        many.emplace("X-Field-" + std::to_string(i), "1");
    for (int i = 0; i < 3; ++i)
        long_.emplace("X-Long-" + std::to_string(i), std::string(7000, 'a'));
    int manyStatus = 0, longStatus = 0;
    json afterwards;
    runWith([&] {
        manyStatus = client().Get("/", many)->status;
        longStatus = client().Get("/", long_)->status;
        afterwards = post(R"({"cmd":"state"})");
    });
    EXPECT_EQ(manyStatus, 431);
    EXPECT_EQ(longStatus, 431);
    EXPECT_TRUE(afterwards.value("ok", false)) << afterwards;
}

TEST_F(ServeFixture, AmbiguousRequestsAreRefusedAndMediaTypesIgnoreCase) {
    const std::string host = "127.0.0.1:" + std::to_string(port_);
    int twoHosts = 0, shouted = 0, lookalike = 0;
    json shoutedAnswer;
    runWith([&] {
        twoHosts = client().Get("/", {{"Host", host}, {"Host", "evil.example"}})->status;
        auto answer =
            client().Post("/command", R"({"cmd":"state"})", "APPLICATION/JSON; charset=utf-8");
        shouted = answer->status;
        shoutedAnswer = json::parse(answer->body);
        lookalike = client().Post("/command", R"({"cmd":"state"})", "application/jsonp")->status;
    });
    EXPECT_EQ(twoHosts, 400);
    EXPECT_EQ(shouted, 200);
    EXPECT_TRUE(shoutedAnswer.value("ok", false)) << shoutedAnswer;
    EXPECT_EQ(lookalike, 415);
}

// More silent connections than the library's threads (16) and its keep-alive wait (5 s) would
// have let through in the client's time.
TEST_F(ServeFixture, SilentConnectionsDoNotHoldThePage) {
    constexpr int kSilent = 48;
    std::vector<std::unique_ptr<SilentConnection>> silent;
    int status = 0;
    runWith([&] {
        for (int i = 0; i < kSilent; ++i) {
            silent.push_back(std::make_unique<SilentConnection>(port_));
            ASSERT_TRUE(silent.back()->connected());
        }
        httplib::Client page(WebServer::kHost, port_);
        page.set_connection_timeout(std::chrono::seconds(4));
        page.set_read_timeout(std::chrono::seconds(4));
        auto response = page.Get("/");
        status = response ? response->status : -1;
    });
    EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace tuckly::sim
