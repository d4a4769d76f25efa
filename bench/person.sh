#!/usr/bin/env bash
# The desktop person page with 1,000 credits against 20 (push to the first grid row painted; goal at most 1.5x),
# the peak memory, and reading the 1,000-credit answer against decoding its JSON alone (goal at most 2x).
# Usage: bench/person.sh [runs]   (BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"
bench_build bench_person
exec "$root/bench/with_image_host" "$build" xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/bench_person" "${1:-5}"
