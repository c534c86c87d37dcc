#!/usr/bin/env python3
"""make try and tools/try: runs one script of yours in the stand-in host under wine, headless,
on a copy of a document (or on a small sample), answers its boxes and dialogs in turn from
ANSWERS (past them, or without them, with Enter), and
prints each box, each debug output line, the document's changes as a unified diff, and the
selection and the clipboard after the run.

Usage: tools/try SCRIPT=path [SETTING=value...] [--built BUILD_DIR] [--work DIR]
  The settings are the rows of SETTINGS below; make try passes its own variables of those
  names. --built takes a cross build as it is, without building; --work is the folder the
  run is laid out in (default BUILD_DIR/try).

Exit status: 0 the script ran to its end; 1 it failed or was stopped (the plug-in showed its
own box); 2 a setting cannot be read, or the script or the document; 3 the build failed;
4 the stand-in host failed (its status and its log are named)."""
import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
from wine_session import WineSession  # noqa: E402
from run_e2e import logged_script_folder  # noqa: E402
from cross_build import host_exe, plugin_dll  # noqa: E402

SAMPLE_NAME = "sample.txt"
SAMPLE = "".join(line + "\n" for line in [
    "First line of the sample document.",
    "  The second, indented, with blanks at its end.   ",
    "third line, in small letters",
])
PLUGIN_CAPTION = "Lua script interface"  # the caption of the plug-in's own boxes
TIMEOUT_SECONDS = 120  # the runaway guard asks after 10 s, and Enter answers Yes: stop
CLIP_SHOWN = 200       # characters of the clipboard shown after the run, unless FULL=1

RAN, FAILED, BAD_INPUT, BUILD_FAILED, HOST_FAILED = 0, 1, 2, 3, 4


class Refused(Exception):
    """A setting or a file that the run cannot take: one line, and nothing is run."""


class Trial:
    """What one run is asked to do, as the settings give it."""
    def __init__(self):
        self.script = None
        self.doc = None
        self.caret = None    # (line, column)
        self.anchor = None   # the selection's other end
        self.clip = None     # the clipboard's bytes at the start; None: empty
        self.clip_from = None
        self.lib = None      # the folder that becomes the script folder's lib\
        self.full = False
        self.answers = ""    # for the boxes and dialogs in turn, as the host's answers action takes them


def existing_file(value):
    path = os.path.abspath(os.path.expanduser(value))
    if not os.path.isfile(path) or not os.access(path, os.R_OK):
        raise Refused("cannot read %s" % path)
    return path


def position(name, value):
    match = re.fullmatch(r"(\d+):(\d+)", value)
    if not match:
        raise Refused("%s=%s is not line:column, both counted from 0" % (name, value))
    return int(match.group(1)), int(match.group(2))


def read_script(t, value):
    t.script = existing_file(value)


def read_doc(t, value):
    t.doc = existing_file(value)


def read_caret(t, value):
    t.caret = position("CARET", value)


def read_select(t, value):
    ends = value.split("-")
    if len(ends) != 2 or not all(re.fullmatch(r"\d+:\d+", e) for e in ends):
        raise Refused("SELECT=%s is not l1:c1-l2:c2, lines and columns counted from 0" % value)
    start, end = sorted(position("SELECT", e) for e in ends)
    t.caret, t.anchor = start, end  # the caret at its start, as the editor gives a selection


def read_clip(t, value):
    if value.startswith("@"):
        path = os.path.abspath(os.path.expanduser(value[1:]))
        if not os.path.isfile(path):
            raise Refused("CLIP=%s: there is no file %s" % (value, path))
        try:
            with open(path, "rb") as f:
                t.clip = f.read()
        except OSError as why:
            raise Refused("CLIP=%s: cannot read %s (%s)" % (value, path, why.strerror))
        t.clip_from = path
    else:
        t.clip = os.fsencode(value)
    if b"\0" in t.clip:
        raise Refused("CLIP=%s holds a zero byte, where clipboard text ends" % value)


def read_lib(t, value):
    path = os.path.abspath(os.path.expanduser(value))
    if not os.path.isdir(path):
        raise Refused("LIB=%s is not a folder" % value)
    t.lib = path


def read_full(t, value):
    t.full = value not in ("0", "")


ANSWER = r"(yes|no|cancel|ok|text:[^;]*|choose:[1-9]\d*)"


def read_answers(t, value):
    if not re.fullmatch(r"%s(;%s)*" % (ANSWER, ANSWER), value):
        raise Refused("ANSWERS=%s is not a list like yes;no;text:42;choose:3;cancel;ok" % value)
    t.answers = value


# The settings, each NAME=value: (name, what it takes, how it is read).
SETTINGS = [
    ("SCRIPT", "path", read_script),
    ("DOC", "file", read_doc),
    ("CARET", "line:column", read_caret),
    ("SELECT", "l1:c1-l2:c2", read_select),
    ("CLIP", "text|@file", read_clip),
    ("LIB", "dir", read_lib),
    ("FULL", "1", read_full),
    ("ANSWERS", "yes;no;text:T;choose:N;cancel;ok", read_answers),
]
USAGE = "make try SCRIPT=path/to/script.lua %s" % " ".join(
    "[%s=%s]" % (name, takes) for name, takes, _ in SETTINGS[1:])


def read_settings(words):
    """The Trial the NAME=value words ask for; Refused for any word it cannot take."""
    given = {}
    for word in words:
        name, equals, value = word.partition("=")
        if not equals or name not in (row[0] for row in SETTINGS):
            raise Refused("%s is not a setting; %s" % (word, USAGE))
        given[name] = value
    if not given.get("SCRIPT"):
        raise Refused("which script? " + USAGE)
    if given.get("CARET") and given.get("SELECT"):
        raise Refused("CARET and SELECT both place the caret: give one of them")
    t = Trial()
    for name, _, read in SETTINGS:
        if given.get(name):
            read(t, given[name])
    if t.lib is None:
        beside = os.path.join(os.path.dirname(t.script), "lib")
        t.lib = beside if os.path.isdir(beside) else None
    return t


BUILD_NOISE = re.compile(r"^\[\s*\d+%\] Built target \S+$")


def build_quietly(build):
    """Builds the host and the DLL; prints only what building or failing says."""
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    first = ["make", "win32-tree"] if not os.path.isfile(os.path.join(build, "CMakeCache.txt")) \
        else ["bash", os.path.join("tools", "bootstrap.sh")]
    for step in (first, ["cmake", "--build", build, "--target", "qzhost", "QZLua",
                         "-j", str(os.cpu_count() or 2)]):
        done = subprocess.Popen(step, cwd=root, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True, errors="replace")
        for line in done.stdout:
            if not BUILD_NOISE.match(line.rstrip("\n")):
                print(line, end="", flush=True)
        if done.wait() != 0:
            return False
    return True


def prepare(build, work, t):
    """A folder of the host's own: the DLL, the one script and its lib\\, the document's copy,
    the clipboard's bytes."""
    for old in ("plugins", "docs"):
        shutil.rmtree(os.path.join(work, old), ignore_errors=True)
    scripts = os.path.join(work, "plugins", "QZLuaScripts")
    os.makedirs(scripts)
    os.makedirs(os.path.join(work, "docs"))
    shutil.copy(host_exe(build), work)
    shutil.copy(plugin_dll(build), work)
    shutil.copy(t.script, scripts)
    if t.lib:
        try:
            shutil.copytree(t.lib, os.path.join(scripts, "lib"))
        except shutil.Error as why:  # each file of it that could not be copied, and why
            raise Refused("cannot copy the lib folder %s: %s" % (t.lib, why.args[0][0][2]))
        except OSError as why:
            raise Refused("cannot copy the lib folder %s: %s" % (t.lib, why))
    name = os.path.basename(t.doc) if t.doc else SAMPLE_NAME
    target = os.path.join(work, "docs", name)
    if t.doc:
        shutil.copy(t.doc, target)
    else:
        with open(target, "w", newline="\n") as f:
            f.write(SAMPLE)
    if t.clip is not None:
        with open(os.path.join(work, "clip.txt"), "wb") as f:
            f.write(t.clip)
    return name


def host_args(t, doc_name):
    """The stand-in host's command line for the trial."""
    args = ["--open", "docs\\" + doc_name, "--caret", "%d:%d" % (t.caret or (0, 0))]
    if t.anchor:
        args += ["--select", "%d:%d" % t.anchor]
    args += ["--clipboard-file", "clip.txt"] if t.clip is not None else ["--clipboard-empty"]
    return args + ["--run"] + answers(t) + ["--exit", "--log", "try.log", "--timeout", str(TIMEOUT_SECONDS)]


def answers(t):
    """The host's actions: the script picked in the chooser, each box and dialog answered in
    turn from ANSWERS, then with Enter."""
    return ["--do", "choose " + os.path.basename(t.script), "--do", "answers " + t.answers]


def run_host(session, work, args):
    """The host's exit status (None: it outlived its own watchdog) and its log's lines."""
    log = os.path.join(work, "try.log")
    if os.path.exists(log):
        os.remove(log)
    status = session.run(["wine", "qzhost.exe"] + args, work, os.path.join(work, "stderr.txt"),
                         TIMEOUT_SECONDS + 30)
    if not os.path.exists(log):
        return status, ["fail the stand-in host wrote no log"]
    with open(log, encoding="latin-1") as f:
        return status, f.read().splitlines()


def unquote(text):
    """The bytes of the log's quoted text: \\\\, \\", \\r, \\n, \\t and \\xHH escapes."""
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
    return "".join(out).encode("latin-1")


def readable(data):
    """The editor's bytes as text: UTF-8 where they are, else the Windows code page."""
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("cp1252", errors="replace")


def escaped(data):
    """Bytes as one line: control characters as \\r, \\n, \\t or \\xHH."""
    names = {"\r": "\\r", "\n": "\\n", "\t": "\\t", '"': '\\"', "\\": "\\\\"}
    return "".join(names.get(c, c if c >= " " else "\\x%02x" % ord(c)) for c in readable(data))


QUOTED = r'"((?:[^"\\]|\\.)*)"'
BOX = re.compile(r'^box owner=\S+ caption=(?:%s|null) text=(?:%s|null) ' % (QUOTED, QUOTED))
DEBUG = re.compile(r'^debug text=%s' % QUOTED)
DOC = re.compile(r'^doc (\d+) (before|after) name=%s lines=\d+ caret=(\d+:\d+) anchor=(\d+:\d+)' % QUOTED)
DOC_LINE = re.compile(r'^doc (\d+) (before|after) line \d+ %s$' % QUOTED)
CLIPBOARD = re.compile(r'^clipboard (?:text=%s|none)$' % QUOTED)
ANSWERED = re.compile(r'^action box caption=%s text=%s( |$)' % (QUOTED, QUOTED))
DIALOG = re.compile(r'^host dialog (\w+) -> (-?\d+)$')
SCRIPT_DIALOG = re.compile(r'^action dialog (\S+) \S+ caption=%s (.*)$' % QUOTED)
FIELD = re.compile(r'(\w+)=(?:%s|(\S+))' % QUOTED)
GIVEN = re.compile(r'^action answer (.*)$')


class AuthorPaths:
    """Names the author's own files where the plug-in names their copies in the run's folder:
    the script and the modules of its lib\\."""
    def __init__(self, folder, t):
        self.folder = folder
        self.copy = re.compile(re.escape(self.folder) + r"([^\s:'\"]*)", re.IGNORECASE)
        self.script = t.script
        self.lib = t.lib or os.path.join(os.path.dirname(t.script), "lib")

    def __call__(self, text):
        # The script by its whole name first: a blank in it would end the general match.
        text = text.replace(self.folder + os.path.basename(self.script), self.script)
        return self.copy.sub(self._author, text)

    def _author(self, match):
        rest = match.group(1).split("\\")
        if rest[0].lower() == "lib":
            return os.path.join(self.lib, *rest[1:])
        return os.path.join(os.path.dirname(self.script), *rest)


class Document:
    def __init__(self, name):
        self.name = name
        self.lines = {"before": None, "after": None}
        self.ends = {}  # when: (caret, anchor)


def script_dialog_event(match):
    """("window", kind, caption, lines): a dialog of qz.input, qz.choose or qz.show (the
    console's window too) with its texts."""
    rest = match.group(3)
    fields = {m.group(1): readable(unquote(m.group(2))) if m.group(2) is not None else m.group(3)
              for m in FIELD.finditer(rest)}
    lines = ["%s: %s" % (name, fields[name]) for name in ("prompt", "text") if name in fields]
    if match.group(1) == "choose":
        items = [readable(unquote(m)) for m in re.findall(QUOTED, rest.split(" items", 1)[-1])]
        lines.append("%s items, %s selected: %s%s" % (fields.get("count"), fields.get("selected"),
                                                      ", ".join(items), " ..." if rest.endswith("...") else ""))
    return ("window", match.group(1), readable(unquote(match.group(2))), lines)


def read_log(log):
    """The log's events in order (("box", caption, text), ("dialog", caption, text, result),
    ("window", kind, caption, lines), ("answer", given) or ("debug", text)), its documents,
    and the clipboard's bytes after the run (None: none)."""
    events, documents, clipboard = [], {}, None
    answered = None  # the caption and prompt of the window answered last
    asked = False    # a box or dialog of the plug-in's waits for its answer line
    for line in log:
        box, debug, doc, doc_line, clip, shown, dialog, window, given = (p.match(line) for p in (
            BOX, DEBUG, DOC, DOC_LINE, CLIPBOARD, ANSWERED, DIALOG, SCRIPT_DIALOG, GIVEN))
        if window:
            events.append(script_dialog_event(window))
            asked = True
        elif given:
            if asked:  # an editor dialog's answer shows on its own line, below
                events.append(("answer", given.group(1)))
            asked = False
        elif shown:
            answered = tuple(readable(unquote(shown.group(i))) for i in (1, 2))
        elif dialog:  # an editor command's dialog, which the automation answered as a box
            caption, text = answered or (dialog.group(1), "")
            events.append(("dialog", caption, text, dialog.group(2)))
        elif box:
            caption = readable(unquote(box.group(1))) if box.group(1) is not None else None
            events.append(("box", caption, readable(unquote(box.group(2) or ""))))
            asked = True
        elif debug:
            events.append(("debug", readable(unquote(debug.group(1))).rstrip("\n")))
        elif doc:
            d = documents.setdefault(doc.group(1), Document(readable(unquote(doc.group(3)))))
            d.lines[doc.group(2)] = []
            d.ends[doc.group(2)] = (doc.group(4), doc.group(5))
        elif doc_line and doc_line.group(1) in documents:
            documents[doc_line.group(1)].lines[doc_line.group(2)].append(
                readable(unquote(doc_line.group(3))))
        elif clip:
            clipboard = unquote(clip.group(1)) if clip.group(1) is not None else None
        elif line.startswith("fail "):
            events.append(("debug", "stand-in host: " + line))
        elif line.startswith("host ignored "):  # a command the stand-in does not carry out
            events.append(("debug", "stand-in host: " + line[len("host "):] + ", answered 0"))
    return events, list(documents.values()), clipboard


def indented(text, prefix):
    return ("\n" + prefix).join(text.replace("\r\n", "\n").replace("\r", "\n").split("\n"))


def selection(caret, anchor):
    if caret == anchor:
        return "caret %s, no selection" % caret
    start, end = sorted((caret, anchor), key=lambda p: tuple(int(n) for n in p.split(":")))
    return "selection %s-%s (caret at %s)" % (start, end, caret)


def clipboard_text(data, full):
    if data is None:
        return "clipboard empty"
    text = escaped(data)
    if full or len(text) <= CLIP_SHOWN:
        return 'clipboard "%s"' % text
    return 'clipboard "%s..." (%d bytes; FULL=1 shows them all)' % (text[:CLIP_SHOWN], len(data))


def show_document(d, full):
    before, after = d.lines["before"], d.lines["after"] or []
    if full or before is None:
        print("\n%s after the run:" % d.name)
        for number, text in enumerate(after):
            print("%5d  %s" % (number, text))
    elif before == after:
        print("\n%s: document unchanged" % d.name)
    else:
        print()
        for line in difflib.unified_diff(before, after, d.name, d.name + " after the run", lineterm=""):
            print(line)


def report(log, t):
    """Prints what the run showed; gives whether the plug-in showed a box of its own."""
    events, documents, clipboard = read_log(log)
    folder = logged_script_folder(log)
    author = AuthorPaths(unquote(folder).decode("latin-1"), t) if folder else (lambda text: text)
    failed = False
    for event in events:
        if event[0] == "box":
            _, caption, text = event
            failed = failed or caption == PLUGIN_CAPTION
            print('box "%s": %s' % (caption if caption is not None else "(no caption)",
                                    indented(author(text), "    ")))
        elif event[0] == "dialog":
            _, caption, text, result = event
            print('dialog "%s": %s answered with its default button -> %s' % (caption, text, result))
        elif event[0] == "window":
            _, kind, caption, lines = event
            print('%s "%s":' % (kind, caption))
            for line in lines:
                print("    " + indented(author(line), "        "))
        elif event[0] == "answer":
            print("    answered: %s" % event[1])
        else:
            print(author(event[1]))  # "QZLua: " leads the plug-in's lines already
    for d in documents:
        show_document(d, t.full)
    ends = [("%s " % d.name if len(documents) > 1 else "") + selection(*d.ends["after"])
            for d in documents if "after" in d.ends]
    print("\nafter the run: %s" % "; ".join(ends + [clipboard_text(clipboard, t.full)]))
    return failed


def headline(t, doc_name):
    parts = ["%s on %s%s" % (os.path.basename(t.script), doc_name, "" if t.doc else " (a sample document)")]
    if t.anchor:
        parts.append(selection("%d:%d" % t.caret, "%d:%d" % t.anchor))
    elif t.caret:
        parts.append("caret %d:%d" % t.caret)
    if t.clip is not None:
        parts.append("clipboard from %s" % t.clip_from if t.clip_from else clipboard_text(t.clip, False))
    if t.lib:
        parts.append("lib\\ from %s" % t.lib)
    return "try: " + ", ".join(parts)


def main(argv):
    sys.stdout.reconfigure(errors="backslashreplace")
    p = argparse.ArgumentParser(prog="tools/try", usage=USAGE)
    p.add_argument("settings", nargs="*")
    p.add_argument("--built", help="a cross build to use as it is, without building")
    p.add_argument("--work", help="the folder the run is laid out in (default BUILD/try)")
    args = p.parse_args(argv)
    try:
        t = read_settings(args.settings)
    except Refused as why:
        print("try: %s" % why)
        return BAD_INPUT
    build, work = args.built, args.work
    if build:
        build = os.path.abspath(build)
    else:
        build = os.path.join(root, "build", "win32")
        if not build_quietly(build):
            print("try: the build failed")
            return BUILD_FAILED
    work = os.path.abspath(work) if work else os.path.join(build, "try")
    os.makedirs(work, exist_ok=True)
    try:
        doc_name = prepare(build, work, t)
    except Refused as why:
        print("try: %s" % why)
        return BAD_INPUT
    print(headline(t, doc_name), flush=True)
    with WineSession(os.path.join(work, "wineprefix"), fresh=False) as session:
        status, log = run_host(session, work, host_args(t, doc_name))
    failed = report(log, t)
    if status != 0:
        print("\ntry: the stand-in host %s; its log: %s" % (
            "did not end" if status is None else "ended with status %d" % status,
            os.path.join(work, "try.log")))
        return HOST_FAILED
    print("try: %s" % ("the script failed or was stopped" if failed else "the script ran to its end"))
    return FAILED if failed else RAN


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
