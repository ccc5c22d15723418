#!/usr/bin/env bash
# Plays a session (see RunSession.sh) through a copy of the reference shell named
# "erphost", so that nothing in the host's file name marks it as the ERP shell.
#
#   RunInAnyHost.sh SHELL LIBRARY SESSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
shell=$1 library=$2 session=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$shell" "$work/erphost"
"$here/../RunSession.sh" "$work/erphost" "$library" "$session"
