#pragma once

// Random walks through Tuckly on the simulated Mac: sequences of what a person and the system
// do, driven through the script commands in mock time, with the hiding invariants checked
// after every action (walk_invariants.h). A failing walk is shrunk to the shortest sequence
// that still breaks the same invariant and printed as an ordinary test.
//
// The GoogleTest (random_walk_test.cpp) draws its choices from a seeded generator, the
// libFuzzer target (fuzz/random_walk_fuzzer.cpp) from the fuzzer's bytes; both go through here.
// Nothing in this pair depends on GoogleTest.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tuckly::walks {

// Where Tuckly's bundle is and what it reports.
enum class Place {
    applications,        // "/Applications/Tuckly.app"
    linkedApplications,  // "/Apps/Tuckly.app", where "/Apps" is a link to "/Applications"
    withoutIdentifier,   // in /Applications, but the bundle reports no identifier
};

// The simulated Mac a walk starts on: the apps of walk.cpp's desktop, Tuckly's place, and the
// user's earlier choices as stored defaults.
struct WalkSetup {
    Place place = Place::applications;
    // An app with a bundle identifier that runs from outside /Applications ("com.example.outside").
    bool outsideApp = false;
    std::vector<std::pair<std::string, std::string>>
        modes;  // app key -> "shown", "toggled", "always"
    bool hideOnLaunch = false;
};

// What happens at once: the script lines of one thing a person or the system does (a click is
// the pointer's moves to the toggle and the click itself).
using Action = std::vector<std::string>;

struct Walk {
    WalkSetup setup;
    std::vector<Action> actions;
};

struct Violation {
    std::size_t action = 0;  // the index of the action after which the invariant broke
    std::string invariant;   // the checking function's name
    std::string message;
};

struct WalkOutcome {
    Walk walk;  // the actions carried out (a generated walk stops at its first violation)
    std::optional<Violation> violation;
};

// Where a walk's choices come from.
class Choices {
  public:
    virtual ~Choices() = default;
    // A number below n (n > 0).
    virtual std::size_t below(std::size_t n) = 0;
    // Nothing more to draw from: the walk ends.
    virtual bool exhausted() const = 0;
};

class SeededChoices final : public Choices {
  public:
    explicit SeededChoices(std::uint64_t seed) : engine_(seed) {}
    std::size_t below(std::size_t n) override {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
    }
    bool exhausted() const override { return false; }

  private:
    std::mt19937_64 engine_;
};

// A fuzzer's bytes, one per choice; zeros once they are used up.
class ByteChoices final : public Choices {
  public:
    ByteChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t below(std::size_t n) override {
        if (next_ == size_)
            return 0;
        return data_[next_++] % n;
    }
    bool exhausted() const override { return next_ == size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

// Draws a setup and then up to `actions` actions, each chosen for the state the Mac is in,
// checking after every one; stops at the first violation.
WalkOutcome randomWalk(Choices& choices, std::size_t actions);

// Carries out exactly the walk's actions (one the app refuses is answered with an error and
// the walk goes on), checking after every one.
WalkOutcome replay(const Walk& walk);

// The shortest walk found that still breaks `invariant`: chunks of actions are dropped, then
// single actions, each time keeping the shorter walk if it still fails that way.
Walk shrink(const Walk& failing, const std::string& invariant);

// The walk as the body of an ordinary test: a Walk literal and the replay that must not fail.
std::string asTestCode(const Walk& walk);

// A readable report of a failure: the seed, the invariant and its message, the shrunk walk.
std::string describeFailure(std::uint64_t seed, const Violation& violation, const Walk& shrunk);

}  // namespace tuckly::walks
