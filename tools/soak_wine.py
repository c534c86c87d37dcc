#!/usr/bin/env python3
"""make soak-wine: many runs of the real QZLua.dll in ONE stand-in host process under wine,
as a user makes them: each run loads the DLL, queries it, runs it (the chooser answered with
Enter, a script that calls several QZ_ functions) and unloads it on the plug-in's request.

Prints, from the host's log:
  - whether every run went the whole way (and the document shows that every script ran);
  - the process's private bytes (committed private pages) and the bytes in use on its heaps
    after the warm-up runs and after the last run, each against a bound;
  - the time from the Enter key stroke to the script's first call reaching the host
    (min / median / max in milliseconds).
Exits non-zero when a run went wrong or the memory grew past the bound.

Usage: tools/soak_wine.py BUILD_DIR [--runs N] [--warm-up N] [--bound-kib N] [--plugin DLL]
                          [--host EXE]
(BUILD_DIR: the cross build, for example build/win32)"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
from wine_session import WineSession  # noqa: E402
from cross_build import host_exe, plugin_dll  # noqa: E402

# One run: the caret, its line, the clipboard there and back, the line again. The line holds
# a count, so after N runs it reads N only if every run went through every call.
SCRIPT = """local column, line = QZ_GetCursorPos()
local count = QZ_GetEditLine(line)
QZ_SetClipboard(count + 1)
QZ_SetEditLine(QZ_GetClipboard(), line)
"""
SCRIPT_NAME = "soak.lua"


def prepare(host, plugin, folder):
    shutil.rmtree(folder, ignore_errors=True)
    scripts = os.path.join(folder, "plugins", "QZLuaScripts")
    os.makedirs(scripts)
    os.makedirs(os.path.join(folder, "docs"))
    shutil.copy(host, folder)
    shutil.copy(plugin, os.path.join(folder, "QZLua.dll"))
    with open(os.path.join(scripts, SCRIPT_NAME), "w") as f:
        f.write(SCRIPT)
    with open(os.path.join(folder, "docs", "count.txt"), "w") as f:
        f.write("0")


def run_host(session, folder, runs):
    args = ["wine", "qzhost.exe", "--log", "log.txt", "--exit", "--timeout", str(60 + runs),
            "--open", "docs\\count.txt", "--caret", "0:0", "--clipboard-empty",
            "--runs", str(runs), "--memory-report", "--latency",
            "--do", "chooser", "--do", "key Enter"]
    # The host's own watchdog ends it first; this bound is for a wine that hangs.
    return subprocess.run(args, cwd=folder, env=session.env(), stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=120 + runs).returncode


def count(log, pattern):
    return sum(1 for line in log if re.match(pattern, line))


def check_runs(log, status, runs):
    """The problems found, or an empty list."""
    problems = []
    if status != 0:
        problems.append("host exit status %s" % status)
    problems += [line for line in log if line.startswith("fail ")][:5]
    wanted = [
        (r'load ".*" ok$', "loads"),
        (r"action chooser selected=0 .*\"%s\"$" % re.escape(SCRIPT_NAME), "choosers"),
        (r"run result 0$", "runs that returned 0"),
        (r"post main UNLOADPLUGIN plugin 0x0 -> 1$", "UNLOADPLUGIN posts", 2),
        (r"host unload done module=gone$", "unloads"),
        (r"latency key Enter to WM_MDIGETACTIVE us=\d+$", "latency figures"),
    ]
    for row in wanted:
        pattern, what = row[0], row[1]
        expected = runs * (row[2] if len(row) > 2 else 1)
        n = count(log, pattern)
        if n != expected:
            problems.append("%d %s, expected %d" % (n, what, expected))
    final = '"%d"' % runs
    if not any(line == "doc 1 after line 0 " + final for line in log):
        problems.append("the document's line 0 does not read %s at the end" % final)
    if "clipboard text=" + final not in log:
        problems.append("the clipboard does not hold %s at the end" % final)
    if count(log, r"box ") or count(log, r"action box"):
        problems.append("a box was shown")
    return problems


def memory(log, when):
    for line in log:
        m = re.match(r"memory %s private=(\d+) heap=(\d+) private-usage=(\d+) working-set=(\d+)$"
                     % re.escape(when), line)
        if m:
            return tuple(int(v) for v in m.groups())
    return None


def latencies_ms(log):
    return [int(m.group(1)) / 1000.0 for m in
            (re.match(r"latency key Enter to \S+ us=(\d+)$", line) for line in log) if m]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    p.add_argument("build")
    p.add_argument("--runs", type=int, default=500)
    p.add_argument("--warm-up", type=int, default=20,
                   help="runs before the memory is first taken (default 20)")
    p.add_argument("--bound-kib", type=int, default=1024,
                   help="allowed growth of the private bytes after the warm-up (default 1024)")
    p.add_argument("--plugin", help="the DLL to soak (default: the cross build's QZLua.dll)")
    p.add_argument("--host", help="the stand-in host (default: the cross build's qzhost.exe)")
    args = p.parse_args()
    plugin = args.plugin or plugin_dll(args.build)
    if args.warm_up >= args.runs:
        p.error("--warm-up must be below --runs")
    work = os.path.abspath(os.path.join(args.build, "soak-wine"))
    folder = os.path.join(work, "host")
    prepare(args.host or host_exe(args.build), plugin, folder)
    started = time.time()
    with WineSession(os.path.join(work, "wineprefix")) as session:
        status = run_host(session, folder, args.runs)
    seconds = time.time() - started
    log_path = os.path.join(folder, "log.txt")
    with open(log_path, encoding="latin-1") as f:
        log = f.read().splitlines()

    print("soak-wine: %d runs of QZLua.dll in one qzhost.exe under wine (%.0f s, log %s)"
          % (args.runs, seconds, log_path))
    problems = check_runs(log, status, args.runs)
    print("  runs: %s" % ("every one loaded, chose, ran the script, posted two UNLOADPLUGIN "
                          "and was unloaded" if not problems else "; ".join(problems)))

    first = memory(log, "before-run 1")
    warm = memory(log, "before-run %d" % (args.warm_up + 1))
    end = memory(log, "end runs=%d" % args.runs)
    grown_ok = False
    if first and warm and end:
        bound = args.bound_kib * 1024
        runs = args.runs - args.warm_up
        grown_ok = True
        for i, what in ((0, "private bytes"), (1, "heap in use")):
            growth = end[i] - warm[i]
            grown_ok = grown_ok and growth <= bound
            print("  %s: %d before the first run, %d after %d warm-up runs, %d after %d runs: "
                  "%+.1f KiB since the warm-up, %+.0f B a run (bound %d KiB)%s"
                  % (what, first[i], warm[i], args.warm_up, end[i], args.runs, growth / 1024.0,
                     growth / float(runs), args.bound_kib, "" if growth <= bound else ": OVER"))
        print("  working set: %d after the warm-up, %d at the end; PrivateUsage as wine gives it: "
              "%d, %d" % (warm[3], end[3], warm[2], end[2]))
    else:
        print("  memory: not in the log")
    times = latencies_ms(log)
    if times:
        print("  Enter to the script's first call (WM_MDIGETACTIVE) over %d runs: min %.3f ms, "
              "median %.3f ms, max %.3f ms" % (len(times), min(times),
                                                statistics.median(times), max(times)))
    ok = not problems and grown_ok
    print("soak-wine: %s" % ("ok" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
