#!/usr/bin/env bash
# Our libmpv controller and video item in a bare Qt Quick window against Debian's mpv command line (same engine
# options), both playing the 6 s clip from the loopback stream-backend fake under Xvfb: open to first frame and
# CPU seconds over 5 s of playback; prints both ratios (goal: at most 1.3 each).
# Usage: bench/player.sh [runs]   (BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"
"$root/scripts/install-deps"
# The reference player, for this benchmark only.
if ! command -v mpv >/dev/null; then
  SUDO=""; if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends mpv >/dev/null
fi
bench_build bench_player zen_demo_services

demo="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$demo"' EXIT
start_demo_services "$demo"
zumri="$(demo_setting "$demo" ZUMRI_URL)"
url="$zumri/media/clip_6s.mp4"
xvfb-run -a -s "-screen 0 1280x800x24" python3 "$root/bench/player_driver.py" \
  "$build/bin/bench_player" "$url" "$demo_ca" "${1:-5}"
