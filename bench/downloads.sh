#!/usr/bin/env bash
# 256 MB from the loopback HTTPS fake through BackgroundDownloadManager against curl (same address, same folder),
# in alternating pairs: prints the median throughputs with their ranges, the ratio of the medians (goal: ours at
# least 80 % of curl's) and the longest event-loop stall while ours runs (goal: none over 50 ms).
# Usage: bench/downloads.sh [pairs]   (at least 5; BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"
bench_build bench_downloads
exec env QT_QPA_PLATFORM=offscreen "$build/bin/bench_downloads" "${1:-5}"
