#!/usr/bin/env python3
"""make try: runs one script of yours in the stand-in host under wine, headless, on a copy of
a document (or on a small sample), answers its boxes and dialogs in turn from ANSWERS (past
them, or without them, with Enter), and prints each box and dialog with its answer, each debug
output line and the document's lines after the run.

Usage: tools/try_script.py BUILD_DIR SCRIPT [DOC [CARET [ANSWERS]]]   (BUILD_DIR: the cross build)
ANSWERS: yes;no;text:42;choose:3;cancel;ok, one for each box or dialog in the order they come.

Exit status: 0 when the script ran to its end; 1 when it failed or was stopped (the plug-in
showed its own box); 2 when the script or the document cannot be read, or CARET is not
line:column; else the stand-in host's own status (tests/e2e/README.md lists them)."""
import os
import re
import shutil
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
from wine_session import WineSession  # noqa: E402
from cross_build import host_exe, plugin_dll  # noqa: E402

SAMPLE_NAME = "sample.txt"
SAMPLE = "".join(line + "\n" for line in [
    "First line of the sample document.",
    "  The second, indented, with blanks at its end.   ",
    "third line, in small letters",
])
PLUGIN_CAPTION = "Lua script interface"  # the caption of the plug-in's own boxes
TIMEOUT_SECONDS = 120  # the runaway guard asks after 10 s, and Enter answers Yes: stop
HOST_TIMEOUT = 5       # the stand-in host's status when its watchdog ends it


def unquote(text):
    """The log's quoted text: \\\\, \\", \\r, \\n, \\t and \\xHH escapes."""
    simple = {"\\": "\\", '"': '"', "r": "\r", "n": "\n", "t": "\t"}
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            nxt = text[i + 1]
            if nxt == "x":
                out.append(chr(int(text[i + 2:i + 4], 16)))
                i += 4
                continue
            out.append(simple.get(nxt, nxt))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


QUOTED = r'"((?:[^"\\]|\\.)*)"'
BOX = re.compile(r'^box owner=\S+ caption=(?:%s|null) text=(?:%s|null) ' % (QUOTED, QUOTED))
DEBUG = re.compile(r'^debug text=%s' % QUOTED)
DOC = re.compile(r'^doc (\d+) after name=%s lines=\d+ caret=(\S+)' % QUOTED)
DOC_LINE = re.compile(r'^doc (\d+) after line \d+ %s$' % QUOTED)
DIALOG = re.compile(r'^action dialog (\S+) \S+ caption=%s (.*)$' % QUOTED)
FIELD = re.compile(r'(\w+)=(?:%s|(\S+))' % QUOTED)
ANSWER = re.compile(r'^action answer (.*)$')


def prepare(build, work, script, doc):
    """A folder of the host's own: the DLL, the one script, the document's copy."""
    shutil.rmtree(os.path.join(work, "plugins"), ignore_errors=True)
    shutil.rmtree(os.path.join(work, "docs"), ignore_errors=True)
    scripts = os.path.join(work, "plugins", "QZLuaScripts")
    os.makedirs(scripts)
    os.makedirs(os.path.join(work, "docs"))
    shutil.copy(host_exe(build), work)
    shutil.copy(plugin_dll(build), work)
    shutil.copy(script, scripts)
    name = os.path.basename(doc) if doc else SAMPLE_NAME
    target = os.path.join(work, "docs", name)
    if doc:
        shutil.copy(doc, target)
    else:
        with open(target, "w", newline="\n") as f:
            f.write(SAMPLE)
    return name


def run_host(session, work, script_name, doc_name, caret, answers):
    log = os.path.join(work, "try.log")
    if os.path.exists(log):
        os.remove(log)
    args = ["wine", "qzhost.exe", "--open", "docs\\" + doc_name, "--caret", caret, "--run",
            "--do", "choose " + script_name, "--do", "answers " + answers, "--exit", "--log", "try.log",
            "--timeout", str(TIMEOUT_SECONDS)]
    try:
        status = subprocess.run(args, cwd=work, env=session.env(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                timeout=TIMEOUT_SECONDS + 30).returncode
    except subprocess.TimeoutExpired:  # its own watchdog did not end it
        session.kill_wine()
        status = HOST_TIMEOUT
    if not os.path.exists(log):
        return status, ["fail the stand-in host wrote no log"]
    with open(log, encoding="latin-1") as f:
        return status, f.read().splitlines()


def indented(text, prefix):
    return ("\n" + prefix).join(text.replace("\r\n", "\n").replace("\r", "\n").split("\n"))


def print_dialog(kind, caption, rest):
    """A dialog of qz.input, qz.choose or qz.show (the console's window too), with its texts."""
    fields = {m.group(1): unquote(m.group(2)) if m.group(2) is not None else m.group(3)
              for m in FIELD.finditer(rest)}
    print('%s "%s":' % (kind, unquote(caption)))
    for name in ("prompt", "text"):
        if name in fields:
            print("    %s: %s" % (name, indented(fields[name], "        ")))
    if kind == "choose":
        items = [unquote(m) for m in re.findall(QUOTED, rest.split(" items", 1)[-1])]
        more = " ..." if rest.endswith("...") else ""
        print("    %s items, %s selected: %s%s" % (fields.get("count"), fields.get("selected"),
                                                   ", ".join(items), more))


def report(log):
    """Prints what the run showed; gives whether the plug-in showed a box of its own."""
    failed = False
    documents = []
    for line in log:
        box, debug, doc, doc_line = (p.match(line) for p in (BOX, DEBUG, DOC, DOC_LINE))
        dialog, answer = DIALOG.match(line), ANSWER.match(line)
        if dialog:
            print_dialog(dialog.group(1), dialog.group(2), dialog.group(3))
        elif answer:
            print("    answered: %s" % answer.group(1))
        elif box:
            caption = unquote(box.group(1)) if box.group(1) is not None else "(no caption)"
            failed = failed or caption == PLUGIN_CAPTION
            print('box "%s": %s' % (caption, indented(unquote(box.group(2) or ""), "    ")))
        elif debug:
            print(unquote(debug.group(1)).rstrip("\n"))  # "QZLua: " leads it already
        elif doc:
            documents.append((unquote(doc.group(2)), doc.group(3), []))
        elif doc_line and documents:
            documents[-1][2].append(unquote(doc_line.group(2)))
        elif line.startswith("fail "):
            print("stand-in host: " + line)
    for name, caret, lines in documents:
        print("\n%s after the run (caret %s):" % (name, caret))
        for number, text in enumerate(lines):
            print("%5d  %s" % (number, text))
    return failed


def main():
    if len(sys.argv) < 3 or not sys.argv[2]:
        print("usage: make try SCRIPT=path/to/script.lua [DOC=file] [CARET=line:column] "
              "[ANSWERS='yes;no;text:42;choose:3;cancel;ok']")
        return 2
    build = os.path.abspath(sys.argv[1])
    script = os.path.abspath(os.path.expanduser(sys.argv[2]))
    doc = os.path.abspath(os.path.expanduser(sys.argv[3])) if len(sys.argv) > 3 and sys.argv[3] else None
    caret = sys.argv[4] if len(sys.argv) > 4 and sys.argv[4] else "0:0"
    answers = sys.argv[5] if len(sys.argv) > 5 else ""
    if not re.fullmatch(r"\d+:\d+", caret):
        print("try: CARET=%s is not line:column, both counted from 0" % caret)
        return 2
    if answers and not re.fullmatch(r"(yes|no|cancel|ok|text:[^;]*|choose:\d+)(;(yes|no|cancel|ok|text:[^;]*|choose:\d+))*", answers):
        print("try: ANSWERS=%s is not a list like yes;no;text:42;choose:3;cancel;ok" % answers)
        return 2
    for path in filter(None, (script, doc)):
        if not os.path.isfile(path):
            print("try: cannot read %s" % path)
            return 2
    work = os.path.join(build, "try")
    os.makedirs(work, exist_ok=True)
    doc_name = prepare(build, work, script, doc)
    print("try: %s on %s%s" % (os.path.basename(script), doc_name,
                                 "" if doc else " (a sample document)"))
    with WineSession(os.path.join(work, "wineprefix"), fresh=False) as session:
        status, log = run_host(session, work, os.path.basename(script), doc_name, caret, answers)
    failed = report(log)
    if status != 0:
        print("\ntry: the stand-in host ended with status %d; its log: %s"
              % (status, os.path.join(work, "try.log")))
        return status
    print("\ntry: %s" % ("the script failed or was stopped" if failed else "the script ran to its end"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
