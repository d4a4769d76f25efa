#!/usr/bin/env bash
# The checks of scripts/test, run on a copy of the scripts with stand-ins for the tools they call:
# - the sanitizers' runtime is checked before anything builds (a whole-suite run and a SANITIZE run), after the
#   dependencies are installed (which is what brings the runtime on a fresh machine);
# - the sanitizer step's list of skipped cases names every case gtest skipped, parameterised ones included.
# Usage: ci_checks_test.sh SOURCE_DIR
set -uo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A checkout of only the scripts, and stand-ins for clang (its runtime folder RUNTIME), cmake (records that it ran and
# fails, so nothing goes further), dpkg-query and apt-get (the runtime package missing until apt-get installs it).
setup() {
  rm -rf "$work/root" "$work/bin" "$work/runtime" "$work/log"
  mkdir -p "$work/root" "$work/bin" "$work/runtime"
  cp -r "$src/scripts" "$work/root/scripts"
  : >"$work/log"
  cat >"$work/bin/clang" <<STANDIN
#!/bin/sh
case "\$1" in
  --print-runtime-dir) echo "$work/runtime" ;;
  -print-target-triple) echo x86_64-pc-linux-gnu ;;
  -dumpversion) echo 14.0.6 ;;
  --version) echo "Debian clang version 14.0.6" ;;
esac
STANDIN
  cat >"$work/bin/cmake" <<STANDIN
#!/bin/sh
echo "cmake \$*" >>"$work/log"
exit 1
STANDIN
  cat >"$work/bin/dpkg-query" <<STANDIN
#!/bin/sh
for last; do :; done
if [ "\$last" = libclang-rt-dev ] && [ ! -f "$work/runtime/libclang_rt.asan-x86_64.a" ]; then exit 1; fi
printf 'install ok installed'
STANDIN
  cat >"$work/bin/apt-get" <<STANDIN
#!/bin/sh
echo "apt-get \$*" >>"$work/log"
case "\$*" in
  *libclang-rt-dev*) for lib in asan ubsan_standalone fuzzer; do : >"$work/runtime/libclang_rt.\$lib-x86_64.a"; done ;;
esac
STANDIN
  cat >"$work/bin/sudo" <<'STANDIN'
#!/bin/sh
exec "$@"
STANDIN
  chmod +x "$work/bin/"*
}

# Runs the copied scripts/test with the stand-ins first on PATH; its output in $work/out.
run_test_script() {
  env -u SANITIZER_STEP -u SANITIZE -u BUILD_TYPE -u ZEN_DEPS_INSTALLED PATH="$work/bin:$PATH" "$@" \
    "$work/root/scripts/test" >"$work/out" 2>&1
}

# The runtime missing and no package bringing it (apt-get "installs" nothing): the run stops before building,
# naming the package.
for mode in whole-suite SANITIZE; do
  setup
  # apt-get that installs nothing.
  printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n' "$work/log" >"$work/bin/apt-get"
  if [ "$mode" = SANITIZE ]; then run_test_script SANITIZE=address,undefined; else run_test_script; fi
  status=$?
  [ "$status" -ne 0 ] || fail "$mode, runtime missing: scripts/test exited 0"
  grep -q 'libclang-rt-14-dev' "$work/out" || fail "$mode, runtime missing: no message naming the package: $(cat "$work/out")"
  if grep -q '^cmake' "$work/log"; then fail "$mode, runtime missing: the build started before the check"; fi
done

# A fresh machine: the runtime comes with the dependencies, so the check, after them, lets the build start.
for mode in whole-suite SANITIZE; do
  setup
  if [ "$mode" = SANITIZE ]; then run_test_script SANITIZE=address,undefined; else run_test_script; fi
  grep -q 'apt-get install.*libclang-rt-dev' "$work/log" || fail "$mode, fresh machine: the runtime was not installed"
  grep -q '^cmake' "$work/log" || fail "$mode, fresh machine: the build did not start: $(cat "$work/out")"
done

# The skipped cases of a sanitizer-step log, plain and parameterised, and lines that only look alike.
cat >"$work/LastTest.log" <<'LOG'
[ RUN      ] DownloadsOnAFullDisk.AFullDiskFailsTheDownload
[  SKIPPED ] DownloadsOnAFullDisk.AFullDiskFailsTheDownload (3 ms)
[  SKIPPED ] BoxFormats/BoxStoreTest.ReadsWhatItWrote/0 (0 ms)
[  SKIPPED ] BoxFormats/BoxStoreTest.ReadsWhatItWrote/encrypted (1 ms)
[  SKIPPED ] Typed/ValueCodecTest/1.RoundTrips (0 ms)
[  SKIPPED ] 4 tests, listed below:
[  SKIPPED ] DownloadsOnAFullDisk.AFullDiskFailsTheDownload
[       OK ] Boxes/BoxStoreTest.Opens/0 (2 ms)
LOG
expected='BoxFormats/BoxStoreTest.ReadsWhatItWrote/0
BoxFormats/BoxStoreTest.ReadsWhatItWrote/encrypted
DownloadsOnAFullDisk.AFullDiskFailsTheDownload
Typed/ValueCodecTest/1.RoundTrips'
got="$("$src/scripts/skipped-cases" "$work/LastTest.log" 2>&1)"
[ "$got" = "$expected" ] || fail "skipped cases: expected
$expected
got
$got"
got="$("$src/scripts/skipped-cases" "$work/none.log" 2>&1)"
[ -z "$got" ] || fail "skipped cases of a missing log: $got"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
