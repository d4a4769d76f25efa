#!/usr/bin/env bash
# Idle cost of the running program against the demo services: after its start, each tab page in turn (home,
# search, search results for "the" with the search field focused, watchlist, library) is left alone for a few
# seconds and then watched for 20 s: the process's CPU (percent of one core) and the number of frames its window
# drew, with the animations and repeating timers still running then. The same for a bare Qt Quick window left
# alone. Goals: a static page draws no frame and the process stays under 0.5 % of a core.
# Usage: bench/idle.sh   (BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo; IDLE_MS the span, default 20000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"

if [ "${1:-}" != "--inside" ]; then
  bench_build Zentaphor App window_probe zen_demo_services bench_bare_window
  export QTWEBENGINE_DISABLE_SANDBOX=1
  run_under_display "$0" --inside
fi
bin="$build/bin"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
span="${IDLE_MS:-20000}"
steps="tab:0,tab:1,type:the,tab:2,tab:3"
timeout_s=$(( (span / 1000 + 6) * 6 + 60 ))

say_build_type
start_demo_services "$work/demo"
home="$work/home"; mkdir -p "$home/data" "$home/cache" "$home/runtime"; chmod 700 "$home/runtime"
env QT_QPA_PLATFORM=xcb ZENTAPHOR_APP_LIBRARY="$bin/libApp.so" ZENTAPHOR_ASSET_DIR="$work/demo" \
  XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
  QT_LOGGING_RULES="zentaphor.*.debug=false" QSG_INFO=1 PROBE_WAIT_FOR=row_trending PROBE_SETTLE_MS=2000 \
  PROBE_IDLE="$steps" PROBE_IDLE_MS="$span" \
  "$root/tests/fakes/with_trusted_ca" "$demo_ca" env LD_PRELOAD="$bin/libwindow_probe.so" \
  "$bin/Zentaphor" >"$work/app.log" 2>&1 &
wait_line "$work/app.log" "^report" "$timeout_s" >/dev/null || bench_fail "the program did not finish its tour" "$work/app.log"
say_renderer "$work/app.log" || exit 1
[ "$(grep -c '^probe-idle' "$work/app.log")" = 5 ] || bench_fail "the tour did not visit the five pages" "$work/app.log"

env QT_QPA_PLATFORM=xcb LD_PRELOAD="$bin/libwindow_probe.so" PROBE_SETTLE_MS=2000 PROBE_IDLE="." PROBE_IDLE_MS="$span" \
  "$bin/bench_bare_window" >"$work/bare.log" 2>&1 &
wait_line "$work/bare.log" "^report" $((span / 1000 + 30)) >/dev/null || bench_fail "the bare window did not report" "$work/bare.log"

names=([0]="home" [1]="search" [2]="search results" [3]="watchlist" [4]="library")
i=0
while read -r line; do
  cpu=$(echo "$line" | sed -n 's/.* cpu=\([^ ]*\) .*/\1/p')
  frames=$(echo "$line" | sed -n 's/.* frames=\([^ ]*\) .*/\1/p')
  running=$(echo "$line" | sed -n 's/.* running=\[\(.*\)\]$/\1/p')
  printf '%-16s CPU %6s %% of a core, %5s frames in %d s%s\n' "${names[$i]}" "$cpu" "$frames" $((span / 1000)) \
    "${running:+; running: $running}"
  i=$((i + 1))
done < <(grep '^probe-idle' "$work/app.log")
line=$(grep '^probe-idle' "$work/bare.log")
printf '%-16s CPU %6s %% of a core, %5s frames in %d s\n' "bare window" \
  "$(echo "$line" | sed -n 's/.* cpu=\([^ ]*\) .*/\1/p')" "$(echo "$line" | sed -n 's/.* frames=\([^ ]*\) .*/\1/p')" \
  $((span / 1000))
echo "goal: no frame on a static page, CPU under 0.5 % of a core"
