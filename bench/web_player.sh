#!/usr/bin/env bash
# The web player in the real program against the demo services: from the web-player choice (the route pushed
# with the player's page address) to the page's load finished with its defences run, against a bare QML
# WebEngineView program loading the same page in the same run. Prints both times, their ratio (goal: at most
# 1.5) and the memory (PSS) of both process trees once the page has loaded (goal: at most 1.3x the bare tree).
# The choice comes three seconds after the program's first frame, once its start-up requests are done.
# Usage: bench/web_player.sh [runs]   (BUILD_DIR overrides the build folder, default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
. "$root/bench/lib.sh"

if [ "${1:-}" != "--inside" ]; then
  bench_build Zentaphor App window_probe zen_demo_services bench_bare_web_view
  export QTWEBENGINE_DISABLE_SANDBOX=1
  run_under_display "$0" --inside "${1:-5}"
fi
runs="${2:-5}"
bin="$build/bin"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-background-networking --disable-component-update --disable-sync --no-first-run"

# The PSS of a process and all its descendants, in KiB.
tree_pss() {
  local pids=("$1") i=0
  while [ $i -lt ${#pids[@]} ]; do
    for child in $(cat /proc/"${pids[$i]}"/task/*/children 2>/dev/null); do pids+=("$child"); done
    i=$((i + 1))
  done
  local total=0
  for pid in "${pids[@]}"; do
    local kib
    kib=$(awk '/^Pss:/ {print $2}' /proc/"$pid"/smaps_rollup 2>/dev/null || true)
    total=$((total + ${kib:-0}))
  done
  echo "$total"
}

start_demo_services "$work/demo"
page="$(echo "$demo_ready" | sed -n 's/.*webplayer=\([^ ]*\).*/\1/p')/embed/movie/550"
echo "page: $page"

app_ms=(); bare_ms=(); app_pss=(); bare_pss=()
for run in $(seq 1 "$runs"); do
  home="$work/home$run"; mkdir -p "$home"
  out="$work/app$run.log"
  env QT_QPA_PLATFORM=xcb ZENTAPHOR_APP_LIBRARY="$bin/libApp.so" ZENTAPHOR_ASSET_DIR="$work/demo" \
    XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
    PROBE_GO=/embed-player PROBE_GO_TEXT="$page" PROBE_PAGE_LOADED=1 PROBE_GO_DELAY_MS=3000 PROBE_SETTLE_MS=8000 \
    "$root/tests/fakes/with_trusted_ca" "$work/demo/ca.pem" env LD_PRELOAD="$bin/libwindow_probe.so" \
    "$bin/Zentaphor" >"$out" 2>&1 &
  pid=$!
  line=$(wait_line "$out" "probe-page-loaded" 60) || { echo "run $run: the program's page did not load"; cat "$out"; exit 1; }
  sleep 1
  app_pss+=("$(tree_pss "$pid")")
  app_ms+=("$(echo "$line" | sed 's/.*ms=//')")
  wait "$pid" || true

  out="$work/bare$run.log"
  # A fresh home as the program's, so neither finds a warm browsing profile.
  bare="$work/bare$run"; mkdir -p "$bare"
  QT_QPA_PLATFORM=xcb HOLD_MS=3000 HOME="$bare" XDG_DATA_HOME="$bare/data" XDG_CACHE_HOME="$bare/cache" \
    XDG_RUNTIME_DIR="$bare/runtime" "$bin/bench_bare_web_view" "$page" >"$out" 2>&1 &
  pid=$!
  line=$(wait_line "$out" "bare-page-loaded" 60) || { echo "run $run: the bare page did not load"; cat "$out"; exit 1; }
  sleep 1
  bare_pss+=("$(tree_pss "$pid")")
  bare_ms+=("$(echo "$line" | sed 's/.*ms=//')")
  wait "$pid" || true
  echo "run $run: program ${app_ms[-1]} ms, ${app_pss[-1]} KiB PSS; bare ${bare_ms[-1]} ms, ${bare_pss[-1]} KiB PSS"
done

am=$(median "${app_ms[@]}"); bm=$(median "${bare_ms[@]}")
ap=$(median "${app_pss[@]}"); bp=$(median "${bare_pss[@]}")
awk -v am="$am" -v bm="$bm" -v ap="$ap" -v bp="$bp" 'BEGIN {
  printf "median: program %d ms, bare web view %d ms, ratio %.2f (goal <= 1.5)\n", am, bm, (bm > 0 ? am / bm : 0)
  printf "memory (PSS of the process tree): program %.0f MiB, bare %.0f MiB, ratio %.2f (goal <= 1.3)\n",
         ap / 1024, bp / 1024, (bp > 0 ? ap / bp : 0)
}'
