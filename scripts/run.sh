#!/usr/bin/env bash
# Builds the simulator and runs Tuckly on the built-in simulated Mac.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tuckly-sim
exec build/default/tuckly-sim script --demo "$@"
