#!/usr/bin/env bash
# One cold start of Zentaphor against the demo services under Xvfb, printing when each start-up step began, when
# the root view was handed to the engine and when its first frame was drawn (seconds; the steps from the log's
# start, the frame from the application object's creation), with the OpenGL programs the first frames compiled.
# For finding where start-up time goes; bench/startup.sh gives the figures to compare.
# Usage: bench/startup_steps.sh   (BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"

if [ "${1:-}" != "--inside" ]; then
  bench_build Zentaphor App window_probe zen_demo_services
  export QTWEBENGINE_DISABLE_SANDBOX=1
  run_under_display "$0" --inside
fi
bin="$build/bin"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

say_build_type
start_demo_services "$work/demo"
home="$work/home"; mkdir -p "$home/data" "$home/cache" "$home/runtime"; chmod 700 "$home/runtime"
# A key name of its own, so that the key store creates the box key as at a first start.
echo "HIVE_KEY=zentaphor_steps_$$" >>"$work/demo/.env"
env QT_QPA_PLATFORM=xcb ZENTAPHOR_APP_LIBRARY="$bin/libApp.so" ZENTAPHOR_ASSET_DIR="$work/demo" \
  XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
  QT_LOGGING_RULES="zentaphor.startup.debug=true;qt.opengl.diskcache=true" QSG_INFO=1 \
  QT_MESSAGE_PATTERN='%{time process} %{category} %{message}' PROBE_SETTLE_MS=200 \
  "$root/tests/fakes/with_trusted_ca" "$demo_ca" env LD_PRELOAD="$bin/libwindow_probe.so" \
  "$bin/Zentaphor" >"$work/app.log" 2>&1 &
wait_line "$work/app.log" "^report" 60 >/dev/null || bench_fail "the program did not report" "$work/app.log"
say_renderer "$work/app.log"
grep -E 'zentaphor\.startup|^first-frame' "$work/app.log"
echo "OpenGL programs linked before the report: $(grep -c 'Saving program binary' "$work/app.log" || true)"
