#!/usr/bin/env python3
"""tools/try as an author uses it: a selection, a clipboard, a lib\\ beside the script or
named, the diff, the state after the run, the author's own paths, the exit status, and each
bad setting refused with one line before anything runs.

Usage: check_try.py CHECKOUT CROSS_BUILD SCRATCH"""
import os
import shutil
import subprocess
import sys

NOTES = "alpha beta\ngamma delta\n"
FILES = {
    "quote.lua": "#!qzlua qz\n"
                 "-- Quotes the selection and copies what it held.\n"
                 "QZ_SetClipboard(qz.selected())\n"
                 "qz.replaceselection('\"' .. QZ_GetClipboard() .. '\"')\n",
    "paste.lua": "QZ_Type(QZ_GetClipboard())\n",
    "look.lua": "local column, line = QZ_GetCursorPos()\nQZ_MsgBox(QZ_GetEditLine(line))\n",
    "goto.lua": "QZ_ExeCmd(_QZC.GOTOLINE)\nQZ_ExeCmd(_QZC.WORDCAPITALIZE)\nQZ_ExeCmd(_QZC.UNDOCHANGES)\n",
    "shared/use_block.lua": "#!qzlua package\nlocal block = require \"block\"\nblock.mark()\n",
    "shared/lib/block.lua": "local block = {}\n"
                            "function block.mark() QZ_SetEditLine(\"[beside]\", 0) end\n"
                            "return block\n",
    "other/block.lua": "local block = {}\n"
                       "function block.mark() local broken = nil; broken.x = 1 end\n"
                       "return block\n",
    "notes.txt": NOTES,
    "clip.txt": "pasted\nlines\n",
}

# (title, settings, exit status, texts the output's lines hold in this order, texts no line holds)
CASES = [
    ("a selection given backwards: the caret at its start, the diff, the state after",
     ["SCRIPT=quote.lua", "DOC=notes.txt", "SELECT=1:6-0:6"], 0,
     ["try: quote.lua on notes.txt, selection 0:6-1:6 (caret at 0:6)",
      "--- notes.txt", "+++ notes.txt after the run", "-alpha beta", "-gamma delta",
      '+alpha "beta', '+gamma "delta',
      'after the run: caret 1:7, no selection; clipboard "beta\\r\\ngamma "',
      "try: the script ran to its end"], ["   0  "]),
    ("a clipboard from a file, pasted at the caret",
     ["SCRIPT=paste.lua", "DOC=notes.txt", "CLIP=@clip.txt", "CARET=1:0"], 0,
     [" alpha beta", "+pasted", "+lines", " gamma delta",
      'after the run: caret 3:0, no selection; clipboard "pasted\\nlines\\n"'], []),
    ("a clipboard's text, and a document the script leaves alone",
     ["SCRIPT=look.lua", "DOC=notes.txt", "CLIP=some text"], 0,
     ['try: look.lua on notes.txt, clipboard "some text"', 'box "Lua": alpha beta',
      "notes.txt: document unchanged", 'clipboard "some text"'], ["---"]),
    ("the lib folder beside the script is its lib\\",
     ["SCRIPT=shared/use_block.lua"], 0,
     ["lib\\ from {scratch}/shared/lib", "-First line of the sample document.", "+[beside]"], []),
    ("LIB names another folder; an error in a module names the author's file",
     ["SCRIPT=shared/use_block.lua", "LIB=other"], 1,
     ["lib\\ from {scratch}/other",
      "QZLua: {scratch}/other/block.lua:2: attempt to index local 'broken' (a nil value)",
      "QZLua: \t{scratch}/shared/use_block.lua:3: in main chunk",
      'box "Lua script interface": Lua runtime error!', "sample.txt: document unchanged",
      "try: the script failed or was stopped"], ["QZLuaScripts"]),
    ("an editor command's dialog, answered with its default button; one not carried out",
     ["SCRIPT=goto.lua", "DOC=notes.txt", "CARET=1:3"], 0,
     ['dialog "Go To Line": Line number (1 to 3): answered with its default button -> 1',
      "stand-in host: ignored editor command UNDOCHANGES, answered 0",
      "-gamma delta", "+Gamma delta", "after the run: caret 1:5, no selection"], []),
    ("FULL=1 prints the whole document",
     ["SCRIPT=look.lua", "DOC=notes.txt", "FULL=1"], 0,
     ["notes.txt after the run:", "    0  alpha beta", "    1  gamma delta"], ["unchanged"]),
]

# Each refused with one line, status 2, before anything runs.
REFUSED = [
    (["SCRIPT=look.lua", "SELECT=1:2"], "try: SELECT=1:2 is not l1:c1-l2:c2, lines and columns counted from 0"),
    (["SCRIPT=look.lua", "SELECT=0:0-1:x"], "try: SELECT=0:0-1:x is not l1:c1-l2:c2, lines and columns counted from 0"),
    (["SCRIPT=look.lua", "CARET=3"], "try: CARET=3 is not line:column, both counted from 0"),
    (["SCRIPT=look.lua", "CARET=1:1", "SELECT=0:0-1:0"], "try: CARET and SELECT both place the caret: give one of them"),
    (["SCRIPT=look.lua", "CLIP=@gone.txt"], "try: CLIP=@gone.txt: there is no file {scratch}/gone.txt"),
    (["SCRIPT=look.lua", "LIB=notes.txt"], "try: LIB=notes.txt is not a folder"),
    (["SCRIPT=look.lua", "LIB=broken"], "try: cannot copy the lib folder {scratch}/broken: "),
    (["SCRIPT=look.lua", "SELEKT=0:0-1:0"], "try: SELEKT=0:0-1:0 is not a setting; make try SCRIPT="),
    (["SCRIPT=gone.lua"], "try: cannot read {scratch}/gone.lua"),
    (["DOC=notes.txt"], "try: which script? make try SCRIPT=path/to/script.lua"),
]


def run_try(checkout, build, scratch, settings, launcher=False):
    tool = [os.path.join(checkout, "tools", "try")] if launcher else \
        [sys.executable, os.path.join(checkout, "tools", "try_script.py")]
    done = subprocess.run(tool + settings + ["--built", build, "--work", os.path.join(scratch, "work")],
                          cwd=scratch, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          errors="replace", timeout=300)
    return done.returncode, done.stdout.splitlines()


def holds_in_order(out, expected):
    at = 0
    for want in expected:
        at = next((i + 1 for i in range(at, len(out)) if want in out[i]), None)
        if at is None:
            return want
    return None


def main():
    checkout, build, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
    shutil.rmtree(scratch, ignore_errors=True)
    for name, text in FILES.items():
        path = os.path.join(scratch, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    os.makedirs(os.path.join(scratch, "broken"))  # a lib whose module links to no file
    os.symlink(os.path.join(scratch, "gone.lua"), os.path.join(scratch, "broken", "m.lua"))
    failures = []
    for index, (title, settings, status, expected, absent) in enumerate(CASES):
        got, out = run_try(checkout, build, scratch, settings, launcher=index == 0)
        expected = [e.replace("{scratch}", scratch) for e in expected]
        missing = holds_in_order(out, expected)
        present = [a for a in absent if any(a in line for line in out)]
        ok = got == status and not missing and not present
        print("%s %s" % ("ok  " if ok else "FAIL", title))
        if not ok:
            failures.append("%s: status %d (want %d)%s%s\n    %s" % (
                title, got, status, ", lacks %r" % missing if missing else "",
                ", holds %r" % present if present else "", "\n    ".join(out)))
    for settings, line in REFUSED:
        got, out = run_try(checkout, build, scratch, settings)
        line = line.replace("{scratch}", scratch)
        ok = got == 2 and len(out) == 1 and out[0].startswith(line)
        print("%s refused: %s" % ("ok  " if ok else "FAIL", " ".join(settings)))
        if not ok:
            failures.append("%s: status %d, printed\n    %s" % (" ".join(settings), got, "\n    ".join(out)))
    with open(os.path.join(scratch, "notes.txt")) as f:
        if f.read() != NOTES:
            failures.append("the author's own document changed")
    for failure in failures:
        print("FAIL " + failure)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
