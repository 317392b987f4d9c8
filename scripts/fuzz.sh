#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz: clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a bounded time, as many at once as there are cores, starting from a scratch
# copy of its seed corpus (fuzz/corpus/<target>/), so the committed seeds never change. Fails
# when a target finds a crash, undefined behaviour, a leak or an input that takes over 30 s;
# the log and the input that shows it stay in the scratch folder printed at the start.
# Usage: scripts/fuzz.sh [seconds] [target...]   (default 30 seconds each, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift $(($# > 0 ? 1 : 0))

# Every target has its seeds in fuzz/corpus/<target>/ (and a line in fuzz/CMakeLists.txt).
all=()
for corpus in fuzz/corpus/*/; do
  all+=("$(basename "$corpus")")
done
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
for target in "${targets[@]}"; do
  if [ ! -d "fuzz/corpus/$target" ]; then
    echo "fuzz.sh: no target \"$target\" (known: ${all[*]})" >&2
    exit 2
  fi
done

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tuckly-fuzz.XXXXXX")"
echo "Fuzzing ${targets[*]} for ${seconds} s each; corpora, logs and findings in $scratch"
# The targets' simulated disks, in memory where the system has room for it (the simulated disk
# syncs every file it writes); a target that stops leaves its disk behind, so all go at the end.
memory=/dev/shm
[ -d "$memory" ] && [ -w "$memory" ] || memory="${TMPDIR:-/tmp}"
disks="$(mktemp -d "$memory/tuckly-fuzz-disks.XXXXXX")"
trap 'rm -rf "$disks"' EXIT
export TMPDIR="$disks"
# The sanitizer builds' known library reports, as the test presets filter them.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

# Runs one target; its verdict goes to $scratch/<target>/verdict, "ok" or "fault".
fuzz() {
  local target="$1" work="$scratch/$1"
  mkdir -p "$work/corpus" "$work/findings"
  cp -R "fuzz/corpus/$target/." "$work/corpus/"
  if "build/fuzz/fuzz_$target" "$work/corpus" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/findings/" \
    >"$work/log" 2>&1; then
    local runs inputs bytes
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")"
    inputs="$(find "$work/corpus" -type f | wc -l)"
    bytes="$(find "$work/corpus" -type f -printf '%s\n' | awk '{ n += $1 } END { print n + 0 }')"
    echo "$target: ${runs:-?} runs in ${seconds} s, corpus $inputs inputs ($((bytes / 1024)) KiB)," \
      "no finding"
    echo ok >"$work/verdict"
  else
    echo "$target: FOUND A FAULT; log $work/log, input:" "$work"/findings/*
    # What broke, and for a walk the walk itself, so that a run's output alone shows the fault.
    grep -m1 -A40 -E "broke after|ERROR:|runtime error:|deadly signal|Assertion" "$work/log" || true
    echo fault >"$work/verdict"
  fi
}

for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= $(nproc))); do
    wait -n || true
  done
  fuzz "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
  [ "$(cat "$scratch/$target/verdict" 2>/dev/null)" = ok ] || failed+=("$target")
done
if ((${#failed[@]})); then
  echo "fuzz.sh: faults found by ${failed[*]}" >&2
  exit 1
fi
