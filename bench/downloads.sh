#!/usr/bin/env bash
# 256 MB from the loopback HTTPS fake through BackgroundDownloadManager against curl (same address, same folder,
# same run): prints both throughputs, their ratio (goal: ours at least 80 % of curl's) and the longest event-loop
# stall while ours runs (goal: none over 50 ms).
# Usage: bench/downloads.sh   (BUILD_DIR overrides the build folder, default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps"
build="${BUILD_DIR:-$root/build}"
. "$root/bench/lib.sh"
bench_build bench_downloads
exec env QT_QPA_PLATFORM=offscreen "$build/bin/bench_downloads"
