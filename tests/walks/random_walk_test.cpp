// Random walks through Tuckly on the simulated Mac (walk.h): seeded, so that a failure names
// the seed that shows it and the shrunk sequence to keep as an ordinary test.
//
// TUCKLY_WALKS sets how many walks each shard runs, TUCKLY_WALK_FIRST_SEED where they start
// (to walk seeds no earlier run has); TUCKLY_WALK_SEED runs that one seed alone (in the first
// shard). Under a sanitizer fewer walks run, as each costs several times more.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "walks/walk.h"

namespace tuckly::walks {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kShards = 4;
constexpr std::uint64_t kFirstSeed = 1;
constexpr std::size_t kActionsPerWalk = 40;

std::optional<std::uint64_t> environmentNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    return std::stoull(text);
}

std::size_t walksPerShard() {
    return static_cast<std::size_t>(
        environmentNumber("TUCKLY_WALKS").value_or(kSanitized ? 8 : 50));
}

std::uint64_t firstSeed() {
    return environmentNumber("TUCKLY_WALK_FIRST_SEED").value_or(kFirstSeed);
}

class RandomWalkTest : public ::testing::TestWithParam<int> {};

// Each shard walks its own seeds; the first failure is shrunk and printed as a test, the
// others are named by seed and invariant.
TEST_P(RandomWalkTest, EveryInvariantHoldsAfterEveryAction) {
    std::vector<std::uint64_t> seeds;
    if (const auto seed = environmentNumber("TUCKLY_WALK_SEED")) {
        if (GetParam() != 0)
            GTEST_SKIP() << "TUCKLY_WALK_SEED runs in the first shard";
        seeds.push_back(*seed);
    } else {
        for (std::size_t walk = 0; walk < walksPerShard(); ++walk)
            seeds.push_back(firstSeed() + std::uint64_t(GetParam()) + walk * kShards);
    }
    bool shrunkOne = false;
    for (const std::uint64_t seed : seeds) {
        SeededChoices choices(seed);
        const WalkOutcome outcome = randomWalk(choices, kActionsPerWalk);
        if (!outcome.violation)
            continue;
        if (shrunkOne) {
            ADD_FAILURE() << "walk seed " << seed << ": " << outcome.violation->invariant
                          << " broke after action " << outcome.violation->action << ": "
                          << outcome.violation->message;
            continue;
        }
        shrunkOne = true;
        const Walk shrunk = shrink(outcome.walk, outcome.violation->invariant);
        ADD_FAILURE() << describeFailure(seed, *outcome.violation, shrunk);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomWalkTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace tuckly::walks
