#!/usr/bin/env bash
# Browser end-to-end tests of the simulator page: builds tuckly-sim, starts `serve` on a free
# port with a fresh disk, runs tests/e2e in headless Chromium (playwright-core, node's test
# runner), then stops the server through Ctrl-C. Screenshots land in docs/screenshots/.
# Usage: scripts/e2e.sh [preset]   (default, asan, tsan)
#        TUCKLY_SIM=path/to/tuckly-sim scripts/e2e.sh   (a program already built: no build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"

bash scripts/setup.sh
sim="${TUCKLY_SIM:-}"
if [ -z "$sim" ]; then
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" --target tuckly-sim
  sim="build/$preset/tuckly-sim"
fi
(cd tests/e2e && npm ci --no-audit --no-fund --loglevel=error)

# The sanitizer builds' known library reports, as the test presets filter them.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp"

scratch="$(mktemp -d)"
"$sim" serve --port 0 --root "$scratch/disk" >"$scratch/serve.log" 2>&1 &
server=$!
stop_server() {
  if kill -0 "$server" 2>/dev/null; then
    kill -INT "$server"
    wait "$server" || echo "tuckly-sim serve exited with status $?" >&2
  fi
  rm -rf "$scratch"
}
trap stop_server EXIT

url=""
for _ in $(seq 100); do
  url="$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$scratch/serve.log" || true)"
  [ -n "$url" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    cat "$scratch/serve.log" >&2
    exit 1
  fi
  sleep 0.1
done
[ -n "$url" ] || { echo "tuckly-sim serve printed no address" >&2; cat "$scratch/serve.log" >&2; exit 1; }

echo "Simulator page at $url"
# One file after the other: the calm, restart, languages and shortcuts tests run simulators of
# their own.
TUCKLY_URL="$url" TUCKLY_SIM="$sim" node --test --test-concurrency=1 tests/e2e/flows.test.js tests/e2e/calm.test.js \
  tests/e2e/restart.test.js tests/e2e/languages.test.js tests/e2e/shortcuts.test.js
