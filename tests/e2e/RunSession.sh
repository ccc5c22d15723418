#!/usr/bin/env bash
# Plays one scripted session through the reference shell and compares what it
# prints with the session's expected lines.
#
#   RunSession.sh SHELL LIBRARY SESSION
#
# In the session file, "# args: ..." gives the shell's extra arguments, split at
# blanks outside quotes ('...' or "..."; nothing is expanded or run), and every
# line "#> TEXT" is one expected output line, in order; "# exit: N" is the exit
# status the shell must end with (0 when absent); "# script: stdin" plays the
# session from standard input ("--script -"). All are comments to the shell. Trailing blanks are not compared. Sessions log in as the demo company's
# user unless their arguments name another.
set -euo pipefail
shell=$1 library=$2 session=$3

args_line=$(sed -n 's/^# args: *//p' "$session")
args=()
if [ -n "$args_line" ]; then
  printf '%s\n' "$args_line" | xargs -r printf '' ||
    { echo "session $(basename "$session"): unbalanced quotes in its # args: line"; exit 1; }
  mapfile -d '' args < <(printf '%s\n' "$args_line" | xargs -r printf '%s\0')
fi
set -- "${args[@]}"
expected=$(sed -n 's/^#> \{0,1\}//p' "$session" | sed 's/[[:space:]]*$//')
expected_status=$(sed -n 's/^# exit: *//p' "$session")
expected_status=${expected_status:-0}

stderr_file=$(mktemp)
trap 'rm -f "$stderr_file"' EXIT
status=0
script_argument=$session
grep -qx '# script: stdin' "$session" && script_argument=-
actual=$(timeout 60 "$shell" --offscreen --library "$library" --user DS --company KVT01 --database KVTDEMO "$@" \
  --script "$script_argument" <"$session" 2>"$stderr_file") || status=$?
actual=$(printf '%s\n' "$actual" | sed 's/[[:space:]]*$//')

if [ "$status" -ne "$expected_status" ] || [ "$expected" != "$actual" ]; then
  echo "session $(basename "$session") failed (exit $status, expected $expected_status)"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed 's/^/  /' || true
  echo "--- stderr"
  cat "$stderr_file"
  exit 1
fi
