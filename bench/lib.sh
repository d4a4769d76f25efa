# Shared pieces of the benchmark scripts; sourced by them after they set `root` (the checkout) and `build` (the
# build folder). Needs bash.

# Ends the benchmark with the reason and exit status 1, as the benchmark programs do (bench::fail); any further
# arguments are files whose contents go to stderr first (the logs of the programs that did not get there).
bench_fail() {
  local reason="$1"
  shift
  local f
  for f in "$@"; do cat "$f" >&2 || true; done
  echo "FAILED: $reason" >&2
  exit 1
}

# Builds the given targets in the build folder with scripts/build (clang, as every build): a new folder as
# RelWithDebInfo, an existing one in its own build type (BUILD_TYPE changes it). A Debug build is refused unless
# BENCH_ALLOW_DEBUG=1: its figures measure unoptimised code.
bench_build() {
  bench_build_type="${BUILD_TYPE:-$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null || true)}"
  bench_build_type="${bench_build_type:-RelWithDebInfo}"
  if [ "$bench_build_type" = "Debug" ] && [ "${BENCH_ALLOW_DEBUG:-}" != "1" ]; then
    echo "Use a RelWithDebInfo build (the default bench folder is build-bench) or set BENCH_ALLOW_DEBUG=1." >&2
    echo "FAILED: $build is a Debug build: its figures would measure unoptimised code." >&2
    exit 2
  fi
  export BENCH_ALLOW_DEBUG="${BENCH_ALLOW_DEBUG:-}"
  BUILD_DIR="$build" BUILD_TYPE="$bench_build_type" JOBS="${BENCH_JOBS:-2}" TARGETS="$*" "$root/scripts/build" >/dev/null
}

# For the scripts that run the program itself: prints the build type of $build.
say_build_type() { echo "build type: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")"; }

# Prints the graphics driver's line of a program's QSG_INFO output (run with QSG_INFO=1) in log $1; exits with
# an error when the log has none (the program drew nothing, or on another renderer than OpenGL).
say_renderer() {
  local line
  line=$(grep -m1 'qt\.rhi\.general.*RENDERER:' "$1" | sed 's/.*qt\.rhi\.general:* //') || true
  if [ -z "$line" ]; then
    echo "FAILED: no renderer line in $1 (QSG_INFO=1 not honoured?)" >&2
    return 1
  fi
  echo "renderer: $line"
}

# Waits for a line matching $2 in file $1 (at most $3 seconds); prints the line.
wait_line() {
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    if grep -m1 "$2" "$1" 2>/dev/null; then return 0; fi
    sleep 0.02
  done
  return 1
}

# Starts the loopback fakes of every web service (zen_demo_services) with their configuration, data and
# certificate authority in folder $1, and waits until they are ready. Sets demo_pid, demo_ready (their ready line,
# which names the addresses) and demo_ca (the authority's PEM file). The caller stops them (its EXIT trap).
start_demo_services() {
  local dir="$1"
  mkdir -p "$dir"
  "$build/bin/zen_demo_services" "$dir" >"$dir/services.log" 2>&1 &
  demo_pid=$!
  demo_ready=$(wait_line "$dir/services.log" "zen_demo_services ready" 30) ||
    bench_fail "the demo services did not get ready" "$dir/services.log"
  demo_ca="$dir/ca.pem"
}

# A value of the demo services' configuration (.env in folder $1).
demo_setting() { grep "^$2=" "$1/.env" | cut -d= -f2-; }

# User and system CPU seconds of a process so far.
cpu_seconds() {
  awk -v tck="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); split($0, f, " "); printf "%.3f\n", (f[12] + f[13]) / tck }' \
    /proc/"$1"/stat
}

# The median of the arguments (the upper one of an even count).
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Replaces the script with COMMAND... on a virtual display, a private session bus and a throw-away keyring.
run_under_display() {
  exec dbus-run-session -- "$root/scripts/with-keyring" xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$@"
}
