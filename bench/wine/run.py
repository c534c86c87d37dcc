#!/usr/bin/env python3
"""make bench-wine: the probe plug-in in the stand-in host's real windows under wine.

Two host processes, each loading the probe in place of QZLua.dll:
  1. calls: the five script functions three ways (C++ loop, minimal binding, the plug-in's
     function) in one process, in rotating order over many batches; min, median and max of
     each ratio over the repetitions; then the run's set-up step by step (state, constant
     tables, functions, file, first call); then the runaway guard on a tight loop and on a loop
     of pattern calls, and the floating-point switch around a send, each against the same
     without it, and a coroutine's turns through wrap and resume against stock Lua; a 10,000-line
     trim one QZ_SetEditLine per line against qz.text and one qz.replace, and qz.selection
     against QZ_GetCursorPos; and qz.choose showing 10,000 entries against a C++ loop that
     fills the same dialog's list box the same way;
  2. latency: runs that take turns between the plug-in's run, a control dialog closed the
     same way and the plug-in's chooser alone; the host times Enter to the first call
     reaching it every time;
  3. prints: 10,000 print lines, which the host logs and shows in its output pane, against
     the same loop printing nothing; and wine's own OutputDebugStringA alone.

Usage: bench/wine/run.py BUILD_DIR [--runs N]  (BUILD_DIR: the cross build, e.g. build/win32)"""
import argparse
import os
import shutil
import statistics
import sys

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
from wine_session import WineSession  # noqa: E402

LINE = "    local text = QZ_GetEditLine(line) -- a line of ordinary length"
SCRIPT = "local column, line = QZ_GetCursorPos()\n"
PRINTED_LINES = 10000
FUNCTIONS = ["QZ_GetCursorPos", "QZ_GetEditLine", "QZ_SetEditLine", "QZ_SendMex", "QZ_Type"]


def programs(build):
    paths = {}
    with open(os.path.join(build, "bench-wine.paths")) as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            paths[key] = value
    return paths["host"], paths["probe"]


def prepare(folder, host, probe):
    shutil.rmtree(folder, ignore_errors=True)
    scripts = os.path.join(folder, "plugins", "QZLuaScripts")
    os.makedirs(scripts)
    shutil.copy(host, os.path.join(folder, "qzhost.exe"))
    shutil.copy(probe, os.path.join(folder, "qzlua_probe.dll"))
    with open(os.path.join(scripts, "probe.lua"), "w") as f:
        f.write(SCRIPT)
    with open(os.path.join(folder, "text.txt"), "w", newline="") as f:
        f.write("first\r\n" + LINE + "\r\nlast")


def run_host(session, folder, mode, extra, timeout):
    out = os.path.join(folder, mode + ".txt")
    if os.path.exists(out):
        os.remove(out)
    env = session.env()
    env.update({"QZLUA_PROBE": mode, "QZLUA_PROBE_OUT": mode + ".txt"})
    env.pop("QZLUA_PROBE_RUN", None)
    args = ["wine", "qzhost.exe", "--plugin", "qzlua_probe.dll", "--log", mode + "-log.txt",
            "--exit", "--timeout", str(timeout), "--open", "text.txt", "--caret", "1:4"] + extra
    status = session.run(args, folder, os.path.join(folder, mode + "-stderr.txt"), timeout + 60, env)
    lines = open(out).read().splitlines() if os.path.exists(out) else []
    log = open(os.path.join(folder, mode + "-log.txt"), encoding="latin-1").read().splitlines()
    return status, lines, log


def fields(line):
    return {k: v for k, _, v in (w.partition("=") for w in line.split()[1:] if "=" in w)}


def spread(values):
    return "min %.3f  median %.3f  max %.3f" % (min(values), statistics.median(values), max(values))


def report_calls(lines):
    print("Per call in the stand-in host's windows (us per call, medians; ratios min / median / max "
          "over %d repetitions)" % sum(1 for l in lines if l.startswith("calls " + FUNCTIONS[0] + " ")))
    ok = True
    for function in FUNCTIONS:
        reps = [fields(l) for l in lines if l.startswith("calls %s " % function)]
        if not reps:
            print("  %s: no figures" % function)
            ok = False
            continue
        side = {s: [float(r[s]) for r in reps] for s in ("cpp", "minimal", "plugin")}
        plugin_cpp = [float(r["plugin"]) / float(r["cpp"]) for r in reps]
        plugin_min = [float(r["plugin"]) / float(r["minimal"]) for r in reps]
        met = statistics.median(plugin_cpp) <= 1.05
        ok = ok and met
        print("  %-16s C++ %8.2f  minimal %8.2f  plug-in %8.2f" % (
            function, statistics.median(side["cpp"]), statistics.median(side["minimal"]),
            statistics.median(side["plugin"])))
        print("  %-16s plug-in / C++ loop:        %s  (target <= 1.05%s)" % (
            "", spread(plugin_cpp), "" if met else ": missed"))
        print("  %-16s plug-in / minimal binding: %s" % ("", spread(plugin_min)))
    steps = [fields(l) for l in lines if l.startswith("setup ")]
    if steps:
        names = ["state", "tables", "functions", "file", "call"]
        blocks = ["block", "copy", "giveback", "release"]
        medians = {n: statistics.median(float(s[n]) for s in steps) for n in names + ["list", "close"] + blocks}
        print("The runner's steps after the chooser, one by one (medians of %d, us): %s; %.0f in all"
              % (len(steps), ", ".join("%s %.0f" % (n, medians[n]) for n in names),
                 sum(medians[n] for n in names)))
        print("  (before the chooser is shown, outside the time from Enter: the folder's listing "
              "%.0f; after the script: close %.0f)" % (medians["list"], medians["close"]))
        print("  the line block, at a run's first GETLINE: made %.1f, released at its end %.1f; "
              "a 1 MiB line copied whole into it %.1f, its pages given back %.1f"
              % (medians["block"], medians["release"], medians["copy"], medians["giveback"]))
        if any(s["status"] != "0" for s in steps):
            print("  the probe script did not run in every repetition")
            ok = False
    return ok


def report_protections(lines):
    guard = [fields(l) for l in lines if l.startswith("guard ")]
    pattern = [fields(l) for l in lines if l.startswith("pattern ")]
    switch = [fields(l) for l in lines if l.startswith("switch ")]
    if not guard or not pattern or not switch:
        print("The protections: no figures")
        return False
    met = True
    for reps, what in ((guard, "10 million additions in a Lua loop"),
                       (pattern, "20,000 turns of three pattern calls")):
        ratios = [float(g["guarded"]) / float(g["bare"]) for g in reps]
        met = statistics.median(ratios) <= 1.03 and met
        print("The runaway guard, %s (%d repetitions in turns): bare %.1f ms, guarded %.1f ms" % (
            what, len(reps), statistics.median(float(g["bare"]) for g in reps),
            statistics.median(float(g["guarded"]) for g in reps)))
        print("  guarded / bare: %s  (target <= 1.03%s)" % (
            spread(ratios), "" if statistics.median(ratios) <= 1.03 else ": missed"))
    added = [(float(s["switched"]) - float(s["bare"])) * 1000 for s in switch]
    print("The floating-point switch around a send to the main window: bare %.3f us, through the seam "
          "%.3f us; added ns: %s" % (statistics.median(float(s["bare"]) for s in switch),
                                    statistics.median(float(s["switched"]) for s in switch),
                                    spread(added)))
    watch = [fields(l) for l in lines if l.startswith("watch ")]
    if watch:
        added = [(float(w["watched"]) - float(w["bare"])) * 1000 for w in watch]
        print("The guard's timing of host calls, on the same send: none %.3f us, timed %.3f us; "
              "added ns: %s" % (statistics.median(float(w["bare"]) for w in watch),
                                statistics.median(float(w["watched"]) for w in watch), spread(added)))
    for name, what in (("wrap", "through coroutine.wrap's function"), ("resume", "through coroutine.resume")):
        reps = [fields(l) for l in lines if l.startswith(name + " ")]
        if not reps:
            continue
        ratios = [float(r["qzlua"]) / float(r["stock"]) for r in reps]
        print("100,000 turns of a coroutine %s, guarded, against stock Lua 5.1.5 (%d repetitions in "
              "turns): stock %.1f ms, qzlua %.1f ms" % (
                  what, len(reps), statistics.median(float(r["stock"]) for r in reps),
                  statistics.median(float(r["qzlua"]) for r in reps)))
        print("  qzlua / stock: %s  (target <= 1.05%s)" % (
            spread(ratios), "" if statistics.median(ratios) <= 1.05 else ": missed"))
        met = statistics.median(ratios) <= 1.05 and met
    return met


def report_qz(lines):
    trims = [fields(l) for l in lines if l.startswith("trim ")]
    calls = [fields(l) for l in lines if l.startswith("selection ")]
    if not trims or not calls:
        print("The editor library: no figures")
        return False
    if any(float(t["perline"]) < 0 or float(t["whole"]) < 0 for t in trims):
        print("The editor library: a trim did not give the trimmed document")
        return False
    ratios = [float(t["perline"]) / float(t["whole"]) for t in trims]
    print("A 10,000-line document trimmed in the stand-in host (%d repetitions in turns): one "
          "QZ_SetEditLine per line %.0f ms, qz.text and one qz.replace %.0f ms" % (
              len(trims), statistics.median(float(t["perline"]) for t in trims),
              statistics.median(float(t["whole"]) for t in trims)))
    print("  per line / qz: %s" % spread(ratios))
    per_call = [float(c["qz"]) / float(c["cursorpos"]) for c in calls]
    print("qz.selection against QZ_GetCursorPos, the same GETSEL (%d repetitions in turns): %.2f us "
          "and %.2f us per call" % (len(calls), statistics.median(float(c["qz"]) for c in calls),
                                   statistics.median(float(c["cursorpos"]) for c in calls)))
    print("  qz.selection / QZ_GetCursorPos: %s" % spread(per_call))
    return True


def report_choose(lines):
    reps = [fields(l) for l in lines if l.startswith("choose ")]
    if not reps or any(float(r[k]) < 0 for r in reps for k in r):
        print("qz.choose of 10,000 entries: no figures")
        return False
    print("qz.choose showing 10,000 entries against a C++ loop filling the same dialog's list box "
          "the same way (%d repetitions in turns; ms, medians):" % len(reps))
    for what, key in (("until it is painted", "shown"), ("until it has closed", "whole")):
        qz = [float(r["qz-" + key]) for r in reps]
        cpp = [float(r["cpp-" + key]) for r in reps]
        ratios = [a / b for a, b in zip(qz, cpp)]
        print("  %-20s qz.choose %7.2f  C++ %7.2f  qz / C++: %s" % (
            what, statistics.median(qz), statistics.median(cpp), spread(ratios)))
    return True


def report_latency(lines, log):
    kinds = [l.split()[1] for l in lines if l.startswith("latency-run ")]
    times = [int(l.rsplit("us=", 1)[1]) / 1000.0 for l in log
             if l.startswith("latency key Enter to ")]
    if not kinds or len(kinds) != len(times):
        print("Enter to the first call: %d runs but %d figures" % (len(kinds), len(times)))
        return False
    of = {k: [t for kind, t in zip(kinds, times) if kind == k] for k in ("control", "chooser", "plugin")}
    median = {k: statistics.median(v) for k, v in of.items()}
    print("Enter to the first call, %d runs of each kind in turns (ms):" % len(of["plugin"]))
    for k, what in (("control", "control dialog"), ("chooser", "plug-in's chooser alone"),
                    ("plugin", "plug-in's run")):
        print("  %-24s %s" % (what + ":", spread(of[k])))
    ratio = median["plugin"] / median["control"]
    pairs = [p / c for c, p in zip(of["control"], of["plugin"])]
    print("  plug-in / control, medians: %.3f (target <= 1.1%s); run by run: %s" % (
        ratio, "" if ratio <= 1.1 else ": missed", spread(pairs)))
    print("  the plug-in's own part, from the medians: %.2f ms, of which the chooser %.2f ms "
          "and the runner up to the first call %.2f ms" % (
              median["plugin"] - median["control"], median["chooser"] - median["control"],
              median["plugin"] - median["chooser"]))
    return ratio <= 1.1


def report_prints(lines):
    turns = [fields(l) for l in lines if l.startswith("prints ")]
    wine = [float(fields(l)["us"]) for l in lines if l.startswith("debugstring ")]
    if not turns or not wine or any(float(t["printing"]) < 0 or float(t["nothing"]) < 0 for t in turns):
        print("print in the stand-in host: no figures")
        return False
    per_line = [(float(t["printing"]) - float(t["nothing"])) * 1000 / PRINTED_LINES for t in turns]
    print("print in the stand-in host, %d lines against the same loop printing nothing (%d "
          "repetitions in turns): %.0f ms and %.1f ms" % (
              PRINTED_LINES, len(turns), statistics.median(float(t["printing"]) for t in turns),
              statistics.median(float(t["nothing"]) for t in turns)))
    host_part = statistics.median(per_line) - statistics.median(wine)
    print("  per line, us: %s; of which wine's own OutputDebugStringA %.1f, the rest (the "
          "plug-in's print, the host's log and pane) %.1f (target <= 50%s)" % (
              spread(per_line), statistics.median(wine), host_part,
              "" if host_part <= 50 else ": missed"))
    return host_part <= 50


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    p.add_argument("build")
    p.add_argument("--runs", type=int, default=60, help="latency runs of each of the three kinds (default 60)")
    args = p.parse_args()
    host, probe = programs(args.build)
    work = os.path.abspath(os.path.join(args.build, "bench-wine"))
    folder = os.path.join(work, "host")
    prepare(folder, host, probe)
    with WineSession(os.path.join(work, "wineprefix")) as session:
        calls = run_host(session, folder, "calls", ["--run"], 600)
        latency = run_host(session, folder, "latency",
                           ["--runs", str(3 * args.runs), "--latency",
                            "--do", "chooser", "--do", "key Enter"], 60 + 3 * args.runs)
        prints = run_host(session, folder, "prints", ["--run"], 600)
    ran = True
    for name, (status, lines, _) in (("calls", calls), ("latency", latency), ("prints", prints)):
        fails = [l for l in lines if l.startswith("fail")]
        if status != 0 or fails or not lines:
            print("bench-wine: the %s host ended with status %s %s" % (name, status, fails[:3]))
            ran = False
    met = report_calls(calls[1])
    met = report_protections(calls[1]) and met
    ran = report_qz(calls[1]) and ran
    ran = report_choose(calls[1]) and ran
    met = report_latency(latency[1], latency[2]) and met
    met = report_prints(prints[1]) and met
    print("bench-wine: %s (logs in %s)" % ("every target met" if met and ran else
                                          "a target missed" if ran else "a run FAILED", folder))
    return 0 if ran else 1


if __name__ == "__main__":
    sys.exit(main())
