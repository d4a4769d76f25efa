#!/usr/bin/env bash
# The library pages (desktop LibraryScreen and WatchHistoryScreen, built at the window's 1280x800) over 5,000
# history records and 200 folders of 10 titles against the same pages over 20 records and the same folders, and
# over empty boxes, in one run: median push to first frame over the runs, p95 frame time of a scroll to the end
# of the history, folder toggle to repainted page, peak memory; then the ratios against the goals: open with 5,000
# records at most 1.2x with 20, toggle to paint at 5,000 records under 100 ms; and on a second line per page the
# open with 5,000 records against the empty page (which draws no card).
# Usage: bench/library.sh [runs]   (BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"
bench_build bench_library
run_under_display "$build/bin/bench_library" "${1:-5}"
