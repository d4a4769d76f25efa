#!/usr/bin/env bash
# Cold start of Zentaphor to the first frame of its root view against a bare Qt Quick window, under Xvfb with a
# private session bus and keyring, against the loopback fakes (their authority trusted by the test harness's helper,
# whose set-up is outside the timed span). Prints both times, their ratio (goal: at most 2), the peak memory of
# both and whether a QtWebEngineProcess was started.
# Usage: bench/startup.sh [runs] [second]   ("second": a user's second start, the compiled-shader caches filled
#        by an untimed first start; without it every run is a first-ever start;
#        BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"
bench_build Zentaphor App window_probe bench_startup bench_bare_window
export QTWEBENGINE_DISABLE_SANDBOX=1
run_under_display "$build/bin/bench_startup" "${1:-5}" ${2:+"$2"}
