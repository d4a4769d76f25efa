#!/usr/bin/env bash
# Cold start of Zentaphor to the first frame of its root view against a bare Qt Quick window, under Xvfb with a
# private session bus and keyring, against the loopback fakes. Prints both times, their ratio (goal: at most 2),
# the peak memory of both and whether a QtWebEngineProcess was started.
# Usage: bench/startup.sh [runs]   (BUILD_DIR overrides the build folder, default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" --target Zentaphor App window_probe bench_startup bench_bare_window -j3 >/dev/null
export QTWEBENGINE_DISABLE_SANDBOX=1
exec dbus-run-session -- "$root/scripts/with-keyring" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/bench_startup" "${1:-5}"
