"""Checks that the layers of the plug-in and of the stand-in host include only downwards.

In each stack below, a folder may include its own headers and those of the folders listed
before it, never one listed after it; the rooms of one rank may not include each other. The
shared base (platform/, host/) is below both stacks; neither stack includes the other. Headers
without a folder (Lua's own) are below everything; only the files right in a folder count,
so standin/'s session files are the top of its stack.
"""
import pathlib
import re
import sys

SHARED = [["platform"], ["host"]]
STACKS = [
    SHARED + [["dialogs"], ["script/engine"], ["script/functions", "script/libraries"], ["plugin"]],
    SHARED + [["standin/model"], ["standin/base"], ["standin/windows", "standin/automation"],
              ["standin/plugin"], ["standin"]],
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def ranks(stack):
    return {room: rank for rank, rooms in enumerate(stack) for room in rooms}


def room_of(path, rooms):
    """The room of `rooms` that a path of the tree is right in, or None."""
    folder = path.rsplit("/", 1)[0] if "/" in path else ""
    return folder if folder in rooms else None


def faults(top):
    every_room = {room for stack in STACKS for room in ranks(stack)}
    for stack in STACKS:
        rank = ranks(stack)
        for room in rank:
            for source in sorted((top / room).glob("*.[ch]*")):
                for included in INCLUDE.findall(source.read_text(errors="replace")):
                    target = room_of(included, every_room)
                    if target is None or target == room:
                        continue
                    if target not in rank or rank[target] >= rank[room]:
                        yield f"{source.relative_to(top)} includes {included}: not below {room}"


def main():
    top = pathlib.Path(sys.argv[1])
    found = sorted(set(faults(top)))
    for fault in found:
        print(fault)
    print(f"include layers: {len(found)} upward include(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
