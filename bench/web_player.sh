#!/usr/bin/env bash
# The web player in the real program against the demo services: from the web-player choice (the route pushed
# with the player's page address) to the page's load finished with its defences run, against a bare QML
# WebEngineView program loading the same page in the same run (from making its view, its window already up).
# Prints both times and their ratio (goal: at most 1.5), and the memory the web player adds: the program's
# process tree (PSS) with the page loaded minus the same on its home page, against what the bare view adds to
# its bare window (goal: at most 1.3x), with the whole trees for reference.
# The choice comes six seconds after the program's first frame, once its start-up requests are done; the home
# page is measured three seconds after that frame.
# Usage: bench/web_player.sh [runs]   (BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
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

say_build_type
start_demo_services "$work/demo"
page="$(echo "$demo_ready" | sed -n 's/.*webplayer=\([^ ]*\).*/\1/p')/embed/movie/550"
echo "page: $page"

app_ms=(); bare_ms=(); app_pss=(); bare_pss=(); app_home=(); bare_empty=(); app_added=(); bare_added=()
for run in $(seq 1 "$runs"); do
  home="$work/home$run"; mkdir -p "$home"
  out="$work/app$run.log"
  env QT_QPA_PLATFORM=xcb ZENTAPHOR_APP_LIBRARY="$bin/libApp.so" ZENTAPHOR_ASSET_DIR="$work/demo" \
    XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
    QSG_INFO=1 PROBE_GO=/embed-player PROBE_GO_TEXT="$page" PROBE_PAGE_LOADED=1 PROBE_GO_DELAY_MS=6000 \
    PROBE_SETTLE_MS=8000 \
    "$root/tests/fakes/with_trusted_ca" "$work/demo/ca.pem" env LD_PRELOAD="$bin/libwindow_probe.so" \
    "$bin/Zentaphor" >"$out" 2>&1 &
  pid=$!
  wait_line "$out" "^first-frame" 60 >/dev/null || bench_fail "run $run: the program drew no frame" "$out"
  sleep 3
  grep -q "probe-go" "$out" && bench_fail "run $run: the route was pushed before the home page was measured"
  app_home+=("$(tree_pss "$pid")")
  line=$(wait_line "$out" "probe-page-loaded" 60) || bench_fail "run $run: the program's page did not load" "$out"
  sleep 1
  app_pss+=("$(tree_pss "$pid")")
  app_added+=($((app_pss[-1] - app_home[-1])))
  app_ms+=("$(echo "$line" | sed 's/.*ms=//')")
  wait "$pid" || true
  if [ "$run" = 1 ]; then say_renderer "$out" | sed 's/^renderer:/renderer (program):/' || exit 1; fi

  out="$work/bare$run.log"
  # A fresh home as the program's, so neither finds a warm browsing profile.
  bare="$work/bare$run"; mkdir -p "$bare"
  QT_QPA_PLATFORM=xcb HOLD_MS=3000 VIEW_DELAY_MS=4000 QSG_INFO=1 HOME="$bare" XDG_DATA_HOME="$bare/data" XDG_CACHE_HOME="$bare/cache" \
    XDG_RUNTIME_DIR="$bare/runtime" "$bin/bench_bare_web_view" "$page" >"$out" 2>&1 &
  pid=$!
  wait_line "$out" "^bare-window-shown" 60 >/dev/null || bench_fail "run $run: the bare window drew no frame" "$out"
  sleep 3
  grep -q "bare-page-loaded" "$out" && bench_fail "run $run: the bare view loaded before its window was measured"
  bare_empty+=("$(tree_pss "$pid")")
  line=$(wait_line "$out" "bare-page-loaded" 60) || bench_fail "run $run: the bare page did not load" "$out"
  sleep 1
  bare_pss+=("$(tree_pss "$pid")")
  bare_added+=($((bare_pss[-1] - bare_empty[-1])))
  bare_ms+=("$(echo "$line" | sed 's/.*ms=//')")
  wait "$pid" || true
  if [ "$run" = 1 ]; then say_renderer "$out" | sed 's/^renderer:/renderer (bare view):/' || exit 1; fi
  echo "run $run: program ${app_ms[-1]} ms, adds ${app_added[-1]} KiB PSS (home ${app_home[-1]}, page ${app_pss[-1]});" \
    "bare ${bare_ms[-1]} ms, adds ${bare_added[-1]} KiB PSS (window ${bare_empty[-1]}, page ${bare_pss[-1]})"
done

am=$(median "${app_ms[@]}"); bm=$(median "${bare_ms[@]}")
ap=$(median "${app_pss[@]}"); bp=$(median "${bare_pss[@]}")
aa=$(median "${app_added[@]}"); ba=$(median "${bare_added[@]}")
ah=$(median "${app_home[@]}"); be=$(median "${bare_empty[@]}")
awk -v am="$am" -v bm="$bm" -v ap="$ap" -v bp="$bp" -v aa="$aa" -v ba="$ba" -v ah="$ah" -v be="$be" 'BEGIN {
  printf "median: program %d ms, bare web view %d ms, ratio %.2f (goal <= 1.5)\n", am, bm, (bm > 0 ? am / bm : 0)
  printf "memory the web player adds (PSS of the process tree, page loaded minus before): program %.0f MiB, bare view %.0f MiB, ratio %.2f (goal <= 1.3)\n",
         aa / 1024, ba / 1024, (ba > 0 ? aa / ba : 0)
  printf "whole trees: program %.0f MiB on its home page, %.0f MiB with the page; bare %.0f MiB without the view, %.0f MiB with the page\n",
         ah / 1024, ap / 1024, be / 1024, bp / 1024
}'
