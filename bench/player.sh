#!/usr/bin/env bash
# Our libmpv controller and video item in a bare Qt Quick window against Debian's mpv command line (same engine
# options), both playing the 6 s clip from the loopback stream-backend fake under Xvfb: open to first frame and
# CPU seconds over 5 s of playback; prints both ratios (goal: at most 1.3 each).
# Usage: bench/player.sh [runs]   (BUILD_DIR overrides the build folder, default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps"
# The reference player, for this benchmark only.
if ! command -v mpv >/dev/null; then
  SUDO=""; if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends mpv >/dev/null
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" --target bench_player zen_demo_services -j3 >/dev/null

demo="$(mktemp -d)"
"$build/bin/zen_demo_services" "$demo" >"$demo/services.log" 2>&1 &
services=$!
trap 'kill $services 2>/dev/null || true; rm -rf "$demo"' EXIT
for _ in $(seq 1 100); do
  grep -q "zen_demo_services ready" "$demo/services.log" 2>/dev/null && break
  sleep 0.1
done
zumri="$(grep '^ZUMRI_URL=' "$demo/.env" | cut -d= -f2-)"
url="$zumri/media/clip_6s.mp4"
xvfb-run -a -s "-screen 0 1280x800x24" python3 "$root/bench/player_driver.py" \
  "$build/bin/bench_player" "$url" "$demo/ca.pem" "${1:-5}"
