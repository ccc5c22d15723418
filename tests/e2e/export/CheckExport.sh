#!/usr/bin/env bash
# Plays ExportToSpreadsheet.kvs (see RunSession.sh) in a fresh working folder,
# then runs a checker on the files it exported there:
#
#   CheckExport.sh SHELL LIBRARY SESSION CHECKER [ARGUMENTS...]
#
# The checker gets its arguments and the folder last. A checker that exits 77
# (a program it needs is not installed) makes the test count as skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
shell=$1 library=$2 session=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$here/../RunSession.sh" "$shell" "$library" "$session"
"$@" "$work"
