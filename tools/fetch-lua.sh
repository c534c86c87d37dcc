#!/usr/bin/env bash
# Fetches Lua 5.1.5 from Debian's source package, checks it and unpacks it
# into .cache/lua (ignored by git).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache="$root/.cache/lua"
tarball=lua5.1_5.1.5.orig.tar.gz
sha256=2640fc56a795f29d28ef15e13c34a47e223960b0240e8cb0a82d9b0738695333

mkdir -p "$cache"
cd "$cache"
if [ ! -f "$tarball" ]; then
  apt-get source --download-only -qq lua5.1 >/dev/null 2>&1 || true
  [ -f "$tarball" ] || { echo "fetch-lua: apt-get source lua5.1 gave no $tarball" >&2; exit 1; }
fi
if ! echo "$sha256  $tarball" | sha256sum -c --quiet -; then
  echo "fetch-lua: $tarball does not match its SHA-256; removed" >&2
  rm -f "$tarball"
  exit 1
fi
rm -rf lua-5.1.5
tar -xzf "$tarball"
rm -f lua5.1_*.debian.tar.* lua5.1_*.dsc
echo "fetch-lua: Lua 5.1.5 unpacked into .cache/lua"
