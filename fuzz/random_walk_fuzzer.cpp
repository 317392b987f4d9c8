// Random walks through Tuckly on the simulated Mac (tests/walks/walk.h) with the fuzzer's bytes
// as the walk's choices: the first bytes pick the setup, each later one what a person or the
// system does next, for the state the Mac is in. A walk that breaks an invariant of the hiding
// state stops here with the invariant, its message and the walk as a test to paste.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "walks/walk.h"

namespace {

// Long enough for a hide, a refusal, a reveal and a relaunch; short enough for thousands of
// inputs a minute.
constexpr std::size_t kLongestWalk = 60;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tuckly::walks::ByteChoices choices(data, size);
    const tuckly::walks::WalkOutcome outcome = tuckly::walks::randomWalk(choices, kLongestWalk);
    if (outcome.violation) {
        std::fprintf(stderr, "%s broke after action %zu: %s\n%s",
                     outcome.violation->invariant.c_str(), outcome.violation->action,
                     outcome.violation->message.c_str(),
                     tuckly::walks::asTestCode(outcome.walk).c_str());
        __builtin_trap();
    }
    return 0;
}
