#!/usr/bin/env bash
# ThreadSanitizer over the tests that run real threads: the page's server and its event streams,
# the real run loop, and the app's work on its own threads. The rest of the suite runs on one
# thread under mock time and gains nothing from TSan, so CI builds the tsan preset and runs
# only these.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$(nproc)" --target tuckly_tests tuckly-sim
ctest --preset tsan -j "$(nproc)" --timeout 300 \
    -R '^(Serve[A-Za-z]*|StateFeedTest|BackgroundChangeTest|RealRunLoop|LiveThreadsTest|MachineThreads|MenuBarRestrictionOnRealThreads|ParallelThreadsTest|ScannerThreadsTest)\.'
