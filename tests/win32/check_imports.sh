#!/usr/bin/env bash
# Fails when a DLL imports anything but Windows' own system DLLs.
set -euo pipefail
objdump=$1 dll=$2
allowed='^(kernel32|user32|gdi32|comctl32|oleaut32|ole32|advapi32|msvcrt|ntdll)\.dll$'
imports=$("$objdump" -p "$dll" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r')
[ -n "$imports" ] || { echo "no import table found in $dll"; exit 1; }
status=0
while read -r name; do
  if echo "$name" | tr 'A-Z' 'a-z' | grep -Eq "$allowed"; then
    echo "ok       $name"
  else
    echo "NOT OK   $name is not a system DLL"; status=1
  fi
done <<<"$imports"
exit $status
