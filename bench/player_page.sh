#!/usr/bin/env bash
# The MovieBox player page in the real program against the demo services, against our bare engine (bench_player:
# the libmpv controller and video item in a bare Qt Quick window, as bench/player.sh runs it) in the same run,
# both on the 40 s demo clip over loopback TLS under Xvfb, the bare window as large as the program's (1280x720)
# and with the program's audio output (libmpv's default):
#   - from the native choice (the route pushed with the player parameters, three seconds after the program's
#     first frame, once its start-up requests are done) to the page's first drawn frame of the playing stream,
#     against the bare engine's open to first frame (goal: at most 1.5x);
#   - CPU seconds over the 10 s of playback after that frame, the program's whole process against the bare
#     engine's (goal: at most 1.3x).
# Usage: bench/player_page.sh [runs]   (BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"

if [ "${1:-}" != "--inside" ]; then
  bench_build Zentaphor App window_probe zen_demo_services bench_player
  export QTWEBENGINE_DISABLE_SANDBOX=1
  run_under_display "$0" --inside "${1:-5}"
fi
runs="${2:-5}"
bin="$build/bin"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cpu_window_s=10
# The demo film whose only MovieBox stream is the 40 s clip (tests/fakes/playback_demo_titles.h).
extra='{"mediaId":5024,"mediaType":"movie","title":"Cloud Atlas Street"}'

say_build_type
start_demo_services "$work/demo"
clip="$(demo_setting "$work/demo" ZUMRI_URL)/media/clip_40s.mp4"

# Both programs draw with the same shader caches: Mesa's compiled shaders in one folder, filled by an untimed
# first round (run 0) of each, as after any earlier start; no Qt program-binary cache for either. Otherwise the
# bare engine would read the user's warm cache while the program, with its fresh cache folder, compiles them all.
export MESA_SHADER_CACHE_DIR="$work/mesa-shader-cache" QT_DISABLE_SHADER_DISK_CACHE=1

app_ms=(); bare_ms=(); app_cpu=(); bare_cpu=()
for run in $(seq 0 "$runs"); do
  home="$work/home$run"; mkdir -p "$home"
  out="$work/app$run.log"
  env QT_QPA_PLATFORM=xcb ZENTAPHOR_APP_LIBRARY="$bin/libApp.so" ZENTAPHOR_ASSET_DIR="$work/demo" \
    XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
    QT_LOGGING_RULES="zentaphor.*.debug=false" QSG_INFO=1 \
    PROBE_GO=/moviebox-player PROBE_GO_EXTRA="$extra" PROBE_GO_DELAY_MS=3000 PROBE_VIDEO_FRAME=1 \
    PROBE_CPU_MS=$((cpu_window_s * 1000)) PROBE_SETTLE_MS=$(((cpu_window_s + 8) * 1000)) \
    "$root/tests/fakes/with_trusted_ca" "$work/demo/ca.pem" env LD_PRELOAD="$bin/libwindow_probe.so" \
    "$bin/Zentaphor" >"$out" 2>&1 &
  pid=$!
  line=$(wait_line "$out" "probe-video-frame" 60) || bench_fail "run $run: the page drew no frame" "$out"
  app_ms+=("$(echo "$line" | sed 's/.*ms=//')")
  line=$(wait_line "$out" "probe-cpu" $((cpu_window_s + 10))) || bench_fail "run $run: no CPU report" "$out"
  app_cpu+=("$(echo "$line" | sed 's/.*seconds=//')")
  # Frames drawn and animations running over the same window: what the page spends besides the video.
  echo "run $run: program $(echo "$line" | sed 's/.*\(frames=.*\]\).*/\1/')"
  wait "$pid" || true  # the probe ends the program after its settle wait
  if [ "$run" = 0 ]; then say_renderer "$out" | sed 's/^renderer:/renderer (program):/' || exit 1; fi

  out="$work/bare$run.log"
  QT_QPA_PLATFORM=xcb BENCH_PLAYER_DEFAULT_AUDIO=1 BENCH_ALLOW_DEBUG="$BENCH_ALLOW_DEBUG" "$bin/bench_player" "$clip" "$work/demo/ca.pem" 1280x720 >"$out" 2>&1 &
  pid=$!
  line=$(wait_line "$out" "first-frame" 60) || bench_fail "run $run: the bare engine drew no frame" "$out"
  before=$(cpu_seconds "$pid")
  sleep "$cpu_window_s"
  after=$(cpu_seconds "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  bare_ms+=("$(echo "$line" | sed 's/.*ms=//')")
  if [ "$run" = 0 ]; then grep -m1 '^renderer:' "$out" | sed 's/^renderer:/renderer (bare engine):/'; fi
  bare_cpu+=("$(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.3f", a - b }')")
  echo "run $run: page ${app_ms[-1]} ms, ${app_cpu[-1]} s CPU; bare engine ${bare_ms[-1]} ms, ${bare_cpu[-1]} s CPU"
  if [ "$run" = 0 ]; then  # the warm-up round: not counted
    echo "(run 0 fills the shader cache and is not counted)"
    app_ms=(); bare_ms=(); app_cpu=(); bare_cpu=()
  fi
done

am=$(median "${app_ms[@]}"); bm=$(median "${bare_ms[@]}")
ac=$(median "${app_cpu[@]}"); bc=$(median "${bare_cpu[@]}")
awk -v am="$am" -v bm="$bm" -v ac="$ac" -v bc="$bc" -v w="$cpu_window_s" 'BEGIN {
  printf "median to the first frame: page %.0f ms (from the choice), bare engine %.0f ms (from the open), ratio %.2f (goal <= 1.5)\n",
         am, bm, (bm > 0 ? am / bm : 0)
  printf "median CPU over %d s of playback: page %.2f s, bare engine %.2f s, ratio %.2f (goal <= 1.3)\n",
         w, ac, bc, (bc > 0 ? ac / bc : 0)
}'
