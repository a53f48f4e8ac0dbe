#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset) and runs each for SECONDS; prints per target the
# executions, the rate and any finding. Exits non-zero when a target found something.
#   bash scripts/fuzz.sh SECONDS [TARGET...]     e.g. scripts/fuzz.sh 20 md5_fuzz
# FUZZ_JOBS=N runs N targets at once (default 1). FUZZ_RUNS=N stops a target after N executions.
# The seeds in fuzz/corpus/<target>/ (optional) are only read; the inputs found go to build/fuzz/corpus/,
# findings (the input that failed, and the log) to build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
jobs=${FUZZ_JOBS:-1}

bash scripts/install-fuzz-deps.sh
out=build/fuzz
cmake --preset fuzz >/dev/null
if ! cmake --build --preset fuzz -j "$(nproc)" >"$out/build.log" 2>&1; then
  cat "$out/build.log"
  exit 1
fi
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
mkdir -p "$out/corpus" "$out/findings" "$out/logs"

run_one() {
  local t=$1 args=() seeds=()
  mkdir -p "$out/corpus/$t"
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  rm -f "$out/findings/$t-"*
  [ -f "fuzz/$t.dict" ] && args+=("-dict=fuzz/$t.dict")
  [ -n "${FUZZ_RUNS:-}" ] && args+=("-runs=$FUZZ_RUNS")
  "$out/fuzz/$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t-" "${args[@]}" "$out/corpus/$t" "${seeds[@]}" \
    >"$out/logs/$t.log" 2>&1
  echo $? >"$out/logs/$t.rc"
}

for t in "${targets[@]}"; do
  [ -x "$out/fuzz/$t" ] || { echo "no such fuzz target: $t" >&2; exit 2; }
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
done
wait

status=0
printf '%-22s %14s %10s  %s\n' target executions "exec/s" finding
for t in "${targets[@]}"; do
  log="$out/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  finding=none
  if [ "$(cat "$out/logs/$t.rc")" != 0 ] || ls "$out/findings/$t-"* >/dev/null 2>&1; then
    cp "$log" "$out/findings/$t.log"
    what=$(grep -m1 -E '==FINDING==|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log" || true)
    finding="${what:-exit code $(cat "$out/logs/$t.rc")}; input: $(ls "$out/findings/$t-"* 2>/dev/null | tr '\n' ' ')"
    status=1
  fi
  printf '%-22s %14s %10s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "$finding"
done
exit $status
