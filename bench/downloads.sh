#!/usr/bin/env bash
# 256 MB from the loopback HTTPS fake through BackgroundDownloadManager against curl (same address, same folder,
# same run): prints both throughputs, their ratio (goal: ours at least 80 % of curl's) and the longest event-loop
# stall while ours runs (goal: none over 50 ms).
# Usage: bench/downloads.sh   (BUILD_DIR overrides the build folder, default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps"
build="${BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" --target bench_downloads -j3 >/dev/null
exec env QT_QPA_PLATFORM=offscreen "$build/bin/bench_downloads"
