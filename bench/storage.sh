#!/usr/bin/env bash
# The storage screens over a cache of 20,000 small files in 200 folders: the walk (_calculateTotalStorage) and the
# clearing (_clearCache) with a 16 ms timer on the event loop. Prints both times, du -sb on the same tree and the
# longest stall of the event loop. Goals: no stall over 50 ms; the walk within 2x of du -sb.
# Usage: bench/storage.sh   (BUILD_DIR overrides the build folder, default build-bench/, RelWithDebInfo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
. "$root/bench/lib.sh"
bench_build bench_storage
exec "$build/bin/bench_storage"
