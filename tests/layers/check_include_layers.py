"""Checks that the plug-in's layers include only downwards.

Each folder below may include its own headers and those of the folders listed before it,
never one listed after it; the two rooms of the same rank may not include each other.
Headers without a folder (Lua's own) are below everything.
"""
import pathlib
import re
import sys

LAYERS = [
    ["platform"],
    ["host"],
    ["script/engine"],
    ["script/functions", "script/libraries"],
    ["plugin"],
]
RANK = {room: rank for rank, rooms in enumerate(LAYERS) for room in rooms}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def room_of(path):
    """The room a path of the tree is in, or None outside the layers."""
    for room in sorted(RANK, key=len, reverse=True):
        if path == room or path.startswith(room + "/"):
            return room
    return None


def faults(top):
    for room in RANK:
        for source in sorted((top / room).glob("*.[ch]*")):
            for included in INCLUDE.findall(source.read_text(errors="replace")):
                target = room_of(included)
                if target is None or target == room:
                    continue
                if RANK[target] >= RANK[room]:
                    yield f"{source.relative_to(top)} includes {included}: {target} is not below {room}"


def main():
    top = pathlib.Path(sys.argv[1])
    found = list(faults(top))
    for fault in found:
        print(fault)
    print(f"include layers: {len(found)} upward include(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
