#!/usr/bin/env bash
# Installs what the builds and tests need on a Debian 12 machine, as root.
# Quiet and quick when everything is already there.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake make g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386 libxfixes3:i386 fonts-wine xvfb xauth x11-utils imagemagick
  dpkg-dev patch python3 python3-markdown python3-pefile valgrind
  # pure-Lua libraries that an end-to-end case copies into lib\ (the release does not carry them)
  lua-dkjson lua-penlight lua-inspect lua-say lua-coxpcall lua-argparse
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

updated=
apt_update() { [ -n "$updated" ] || { as_root apt-get update -qq; updated=1; }; }

if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  apt_update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# Lua's source comes from Debian's source package; apt needs a source entry for it,
# made from the machine's own binary entry so that no address is written down here.
if [ ! -f "$root/.cache/lua/lua-5.1.5/src/lua.h" ]; then
  if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
    src=/etc/apt/sources.list.d/debian.sources
    if [ -f "$src" ]; then
      sed 's/^Types: deb$/Types: deb-src/' "$src" | as_root tee /etc/apt/sources.list.d/qzlua-src.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee /etc/apt/sources.list.d/qzlua-src.list >/dev/null
    fi
    updated=
  fi
  apt_update
  "$root/tools/fetch-lua.sh"
fi
