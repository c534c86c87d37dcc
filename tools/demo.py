#!/usr/bin/env python3
"""make demo: runs the stand-in host under wine in a virtual display with the examples as its
script folder, picks a script in the chooser with the keyboard, shows what happened and saves
a screenshot of the chooser under the build tree.

Usage: tools/demo.py BUILD_DIR   (the cross build, for example build/win32)"""
import os
import shutil
import subprocess
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
from wine_session import WineSession  # noqa: E402
from cross_build import host_exe, plugin_dll  # noqa: E402

SAMPLE = """#include <cstdio>

int main() {
    std::puts("hello from the stand-in host");
    return 0;
}"""
SCRIPT = "comment_line.lua"  # chosen with Down as often as needed, then Enter
CARET = "3:4"                # on the puts line


def prepare(build, demo):
    shutil.rmtree(os.path.join(demo, "plugins"), ignore_errors=True)
    scripts = os.path.join(demo, "plugins", "QZLuaScripts")
    os.makedirs(scripts)
    os.makedirs(os.path.join(demo, "docs"), exist_ok=True)
    shutil.copy(host_exe(build), demo)
    shutil.copy(plugin_dll(build), demo)
    for name in sorted(os.listdir(os.path.join(root, "examples"))):
        if name.endswith(".lua"):
            shutil.copy(os.path.join(root, "examples", name), scripts)
    shutil.copytree(os.path.join(root, "examples", "lib"), os.path.join(scripts, "lib"))
    with open(os.path.join(demo, "docs", "sample.cpp"), "w") as f:
        f.write(SAMPLE)
    return sorted(n for n in os.listdir(scripts) if os.path.isfile(os.path.join(scripts, n)))


def host(session, demo, args):
    log = os.path.join(demo, "demo.log")
    if os.path.exists(log):
        os.remove(log)
    return subprocess.Popen(["wine", "qzhost.exe", "--log", "demo.log", "--exit"] + args,
                            cwd=demo, env=session.env(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read_log(demo):
    path = os.path.join(demo, "demo.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="latin-1") as f:
        return f.read().splitlines()


def show(title, lines):
    print("\n== %s" % title)
    for line in lines:
        print("   " + line)


def screenshot(session, demo, png):
    """Waits for the host to reach the chooser, photographs the display, lets the host go on."""
    marker = os.path.join(demo, "chooser.ready")
    deadline = time.time() + 30
    while not os.path.exists(marker):
        if time.time() > deadline:
            return False
        time.sleep(0.05)
    time.sleep(0.3)  # let the dialog finish painting
    subprocess.run(["import", "-display", session.display, "-window", "root",
                    "-crop", "800x560+20+10", "+repage", png],
                   stdin=subprocess.DEVNULL, check=False)
    os.remove(marker)
    return os.path.exists(png)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "win32"))
    demo = os.path.join(build, "demo")
    os.makedirs(demo, exist_ok=True)
    scripts = prepare(build, demo)
    png = os.path.join(demo, "chooser.png")
    if os.path.exists(png):
        os.remove(png)
    print("demo: the script folder holds %s" % ", ".join(scripts))
    with WineSession(os.path.join(demo, "wineprefix"), fresh=False) as session:
        # First only load and query, to see whether the DLL has its entry points yet.
        host(session, demo, []).wait(60)
        log = read_log(demo)
        show("QZLua.dll as the host sees it", [l for l in log if l.startswith(("load", "export", "query ", "fail"))][:10])
        if any(l.startswith("fail") for l in log):
            print("\ndemo: QZLua.dll does not offer its entry points yet, so the demo stops after the query.")
            return 0
        if not scripts:
            print("\ndemo: examples/ holds no script, so there is nothing to choose.")
            return 1
        index = scripts.index(SCRIPT) if SCRIPT in scripts else 0
        keys = [a for _ in range(index) for a in ("--do", "key Down")]
        run = host(session, demo, ["--open", r"docs\sample.cpp", "--caret", CARET, "--run",
                                   "--do", "chooser", "--do", "pause chooser.ready"] + keys +
                   ["--do", "key Enter", "--do", "closed"])
        shot = screenshot(session, demo, png)
        status = run.wait(60)
    log = read_log(demo)
    show("the document before", [l for l in log if l.startswith("doc 1 before line")])
    show("the chooser, answered with %s" % ("Down, " * index + "Enter"),
         [l for l in log if l.startswith("action")])
    show("what the plug-in sent and posted", [l for l in log if l.startswith(("send", "post", "box"))])
    show("the document after", [l for l in log if l.startswith("doc 1 after line")])
    show("the end", [l for l in log if l.startswith(("clipboard", "host exit", "fail"))])
    print("\ndemo: host exit status %d; full log %s" % (status, os.path.join(demo, "demo.log")))
    print("demo: screenshot of the chooser %s" % (png if shot else "not taken"))
    return 0 if status == 0 and shot else 1


if __name__ == "__main__":
    sys.exit(main())
