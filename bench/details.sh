#!/usr/bin/env bash
# Title page timings against the loopback movie database, in one process under Xvfb: a series page to its head
# and rows painted against the same requests by a bare ApiClient (goal: at most 1.5x), on a first visit (its
# pictures fetched) and opened again (its pictures in memory), and the episodes dialog
# on a 300-episode season against a 5-episode one (goal: at most 1.5x). Prints the ratios and the peak memory.
# Usage: bench/details.sh [runs]   (BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"
bench_build bench_details
export QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb
run_under_display "$root/bench/with_image_host" "$build" "$build/bin/bench_details" "${1:-5}"
