#!/usr/bin/env python3
"""make bench-count: the per-call loops, pattern calls and a run's fixed cost under callgrind.

Runs qzlua_count under valgrind with collection off, except between the program's own
client requests around each side, and prints the instructions per call of the C++ loop,
the minimal binding and the plug-in's function, and the differences; then a run's fixed
cost, the plug-in's run against the floor. The counts do not move with the machine's load.

Usage: bench/count.py PROGRAM"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile


def dumps(folder):
    """{label: instructions} from every dump the program asked for."""
    counts = {}
    for path in glob.glob(os.path.join(folder, "callgrind.out*")):
        label = total = None
        with open(path) as f:
            for line in f:
                m = re.match(r"desc: Trigger: Client Request: (.*)$", line)
                if m:
                    label = m.group(1).strip()
                m = re.match(r"(?:summary|totals): (\d+)", line)
                if m:
                    total = int(m.group(1))
        if label and total is not None:
            counts[label] = total
    return counts


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if not shutil.which("valgrind"):
        print("bench-count: valgrind is not installed (tools/bootstrap.sh installs it)")
        return 1
    program = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="qzlua-count-")
    try:
        status = subprocess.run(
            ["valgrind", "--tool=callgrind", "--collect-atstart=no", "--dump-instr=no",
             "--callgrind-out-file=" + os.path.join(folder, "callgrind.out"), program],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        counts = dumps(folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if status != 0 or not counts:
        print("bench-count: %s failed under valgrind (status %d)" % (program, status))
        return 1

    per = {}
    for label, total in counts.items():
        what, side, n = label.split("|")
        per[(what, side)] = total / float(n)
    print("Instructions per call (callgrind)")
    print("  %-16s %9s %9s %9s %10s %10s %8s" % ("", "C++ loop", "minimal", "plug-in",
                                                "min-C++", "plug-min", "plug/min"))
    functions = sorted({w for w, side in per if side == "C++ loop"})  # the per-call cases
    for f in functions:
        cpp, minimal, plugin = (per.get((f, s), 0) for s in ("C++ loop", "minimal binding", "plug-in"))
        print("  %-16s %9.0f %9.0f %9.0f %10.0f %10.0f %8.3f" % (
            f, cpp, minimal, plugin, minimal - cpp, plugin - minimal,
            plugin / minimal if minimal else 0))
    selection, cursor = per.get(("qz", "qz.selection"), 0), per.get(("qz", "QZ_GetCursorPos"), 0)
    if cursor:
        print("\nqz.selection against QZ_GetCursorPos, the same GETSEL, instructions per call")
        print("  qz.selection %.0f, QZ_GetCursorPos %.0f: %+.0f, qz / QZ_ %.3f" % (
            selection, cursor, selection - cursor, selection / cursor))
    choose, cpp = per.get(("choose", "qz.choose"), 0), per.get(("choose", "C++"), 0)
    if cpp:
        print("\nqz.choose of 10,000 entries against the same dialog filled from C++ (fake host), "
              "instructions")
        print("  qz.choose %.0f, C++ %.0f: %+.0f (%.0f an entry), qz / C++ %.4f" % (
            choose, cpp, choose - cpp, (choose - cpp) / 10000, choose / cpp))
    loops = (("pattern", "three ordinary pattern calls (match, gsub, plain find)"),
             ("table", "ordinary table calls (insert, remove, sort of eight words, concat)"),
             ("wrap", "a coroutine resumed through coroutine.wrap's function"),
             ("resume", "a coroutine resumed through coroutine.resume"))
    if per.get(("pattern", "stock")):
        print("\nInstructions per turn: stock Lua 5.1.5, the plug-in's Lua bare (its patches) and guarded")
        for what, title in loops:
            stock, bare, guarded = (per.get((what, s), 0) for s in ("stock", "bare", "guarded"))
            print("  %-8s stock %7.0f, bare %7.0f, guarded %7.0f: bare / stock %.4f, guarded / stock %.4f" % (
                what, stock, bare, guarded, bare / stock, guarded / stock))
            print("           (%s)" % title)
    floor, plugin = per.get(("run", "floor"), 0), per.get(("run", "plug-in"), 0)
    if floor:
        print("\nA run's fixed cost, instructions per run")
        print("  floor %.0f, plug-in %.0f: %+.0f, plug-in / floor %.3f" % (
            floor, plugin, plugin - floor, plugin / floor))
    return 0


if __name__ == "__main__":
    sys.exit(main())
