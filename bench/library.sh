#!/usr/bin/env bash
# The library pages (desktop LibraryScreen and WatchHistoryScreen) over 5,000 history records and 200 folders of
# 10 titles against empty boxes, in one run: push to first frame, p95 frame time of a scroll to the end of the
# history, folder toggle to repainted page, peak memory. Goals: open within 2x of empty, scroll p95 within 1.5x,
# toggle to paint under 100 ms.
# Usage: bench/library.sh   (BUILD_DIR overrides the build folder, default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
. "$root/bench/lib.sh"
bench_build bench_library
run_under_display "$build/bin/bench_library"
