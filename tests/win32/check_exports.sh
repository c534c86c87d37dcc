#!/usr/bin/env bash
# Fails unless a DLL exports exactly the given names, undecorated.
set -euo pipefail
objdump=$1 dll=$2
shift 2
expected=$(printf '%s\n' "$@" | sort)
actual=$("$objdump" -p "$dll" | tr -d '\r' |
  sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
if [ "$actual" = "$expected" ]; then
  echo "exports: $(echo $actual)"
  exit 0
fi
echo "expected exports:"; echo "$expected"
echo "actual exports:"; echo "${actual:-(none)}"
exit 1
