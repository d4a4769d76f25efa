#!/usr/bin/env bash
# Cold start of Zentaphor to its desktop home with the first row painted (rows from the loopback fakes, empty
# boxes) against a bare Qt Quick window's first frame; prints the ratio (goal: at most 3), the peak memory of both
# and whether a web-engine process started (the trusted-authority helper's set-up is outside the timed span).
# Pictures come from the build's image server setting; goal for the memory: under 250 MB.
# Usage: bench/home.sh [runs] [second]   ("second": a user's second start, the compiled-shader caches filled by
#        an untimed first start; without it every run is a first-ever start;
#        BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"
bench_build Zentaphor App window_probe bench_startup bench_bare_window
export QTWEBENGINE_DISABLE_SANDBOX=1
run_under_display "$build/bin/bench_startup" "${1:-5}" home ${2:+"$2"}
