#!/usr/bin/env bash
# Runs every fuzz target of a built fuzz tree for a set time each.
#   fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET [SECONDS_FOR_THE_SCRIPT_FUZZER]
# New inputs go to BUILD_DIR/corpus, failing ones to BUILD_DIR/artifacts; the
# seeds in fuzz/corpus (and the sample scripts) are only read.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=$2
script_seconds=${3:-$2}
bin="$build/fuzz"
mkdir -p "$build/artifacts" "$build/logs"

# target seconds seed folders...
run() {
  local target=$1 time=$2
  shift 2
  local work="$build/corpus/$target" log="$build/logs/$target.log"
  mkdir -p "$work"
  local seeds=()
  for folder in "$@"; do [ -d "$folder" ] && seeds+=("$folder"); done
  if "$bin/$target" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$target-" "${extra[@]}" "$work" "${seeds[@]}" >"$log" 2>&1; then
    echo "fuzz: $target: $(grep -ao 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1), no failure"
  else
    echo "fuzz: $target FAILED; the input is in $build/artifacts, the log in $log"
    tail -n 40 "$log"
    return 1
  fi
}

status=0
extra=()
run arg_fuzzer "$seconds" "$root/fuzz/corpus/args" || status=1
run error_text_fuzzer "$seconds" "$root/fuzz/corpus/error_text" || status=1
run script_list_fuzzer "$seconds" "$root/fuzz/corpus/script_list" || status=1
run editor_commands_fuzzer "$seconds" "$root/fuzz/corpus/editor_commands" || status=1
extra=(-dict="$root/fuzz/lua.dict" -max_len=4096)
run script_fuzzer "$script_seconds" "$root/fuzz/corpus/script" "$root/examples" || status=1
exit $status
