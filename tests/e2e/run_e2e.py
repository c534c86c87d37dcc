#!/usr/bin/env python3
"""Runs the end-to-end cases: each case's plug-in in the stand-in host, under wine in a
virtual display, and checks the host's log. The cases run side by side in workers, each
with a wine prefix and a display of its own. Prints one line per case, in case order, and a
closing "N passed, N failed" line. See README.md in this folder for the case format."""
import argparse
import concurrent.futures
import os
import queue
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_session import WineSession  # noqa: E402

SCRIPT_FOLDER = os.path.join("plugins", "QZLuaScripts")
EXAMPLES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                        "examples")
CASE_TIMEOUT = 40  # seconds for one host run, the host's own watchdog included
MAX_JOBS = 12  # wine starts no faster with more workers (tests/e2e/README.md)


class Case:
    def __init__(self, path, name, lines):
        self.path = path
        self.name = name
        self.title = ""
        self.plugin = "QZLua"
        self.files = []        # (name in the script folder, content)
        self.examples = []     # names of files of examples/, copied into the script folder
        self.lua_packages = []  # Debian packages whose Lua 5.1 modules go to lib\
        self.luac = []         # files of the script folder to precompile in place
        self.script_folder = True  # False: the host's folder has no script folder at all
        self.folders = []
        self.hidden = []
        self.system = []
        self.documents = []    # (name, content)
        self.caret = None
        self.select = None
        self.clipboard = None  # None: the clipboard starts empty
        self.clipboard_unicode = None
        self.clipboard_formats = []  # "NAME=BYTES"
        self.getline_whole = False
        self.run = True
        self.actions = []
        self.options = []      # more of the host's options
        self.expect = []       # ("line" | "re", text), in order
        self.expect_not = []
        self.expect_count = []  # (count, text)
        self.expect_stderr = []  # texts that a line of the host's standard error contains
        self.exit = {0}
        self.timeout = 15
        self._parse(lines)

    def _parse(self, lines):
        i = 0
        while i < len(lines):
            line = lines[i]
            i += 1
            if not line.strip():
                continue
            if line.startswith("#"):
                self.title = self.title or line.lstrip("# ").strip()
                continue
            m = re.match(r"(file|document) (.+):$", line)
            if m:
                block = []
                while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                    block.append(lines[i][4:])
                    i += 1
                while block and not block[-1].strip():
                    block.pop()
                content = expand("\n".join(block))
                (self.files if m.group(1) == "file" else self.documents).append(
                    (m.group(2), content))
                continue
            key, _, value = line.partition(":")
            value = value[1:] if value.startswith(" ") else value
            self._setting(key.strip(), value)

    def _setting(self, key, value):
        if key == "plugin":
            self.plugin = value
        elif key == "example":
            self.examples.append(value)
        elif key == "lua-package":
            self.lua_packages.append(value)
        elif key in ("folder", "hidden", "system"):
            {"folder": self.folders, "hidden": self.hidden, "system": self.system}[key].append(value)
        elif key == "luac":
            self.luac.append(value)
        elif key == "scripts":
            if value != "none":
                raise ValueError("%s: scripts: takes only none" % self.path)
            self.script_folder = False
        elif key == "caret":
            self.caret = value
        elif key == "select":
            self.select = value
        elif key == "clipboard":
            self.clipboard = expand(value)
        elif key == "clipboard-unicode":
            self.clipboard_unicode = value
        elif key == "clipboard-format":
            self.clipboard_formats.append(value)
        elif key == "getline":
            if value != "whole":
                raise ValueError("%s: getline: takes only whole" % self.path)
            self.getline_whole = True
        elif key == "run":
            self.run = value == "yes"
        elif key == "do":
            self.actions.append(value)
        elif key == "answers":  # as make try's ANSWERS: the boxes and dialogs in turn
            self.actions.append("answers " + value)
        elif key == "option":
            self.options += value.split()
        elif key == "expect":
            self.expect.append(("line", value))
        elif key == "expect-re":
            self.expect.append(("re", value))
        elif key == "expect-not":
            self.expect_not.append(value)
        elif key == "expect-stderr":
            self.expect_stderr.append(value)
        elif key == "expect-count":
            count, _, text = value.partition(" ")
            self.expect_count.append((int(count), text))
        elif key == "exit":
            self.exit = None if value == "any" else {int(v) for v in value.split()}
        elif key == "timeout":
            self.timeout = int(value)
        else:
            raise ValueError("%s: unknown setting %r" % (self.path, key))
        if not self.script_folder and (self.files or self.examples or self.folders or self.lua_packages):
            raise ValueError("%s: scripts: none with files, examples or folders" % self.path)


def load_cases(path):
    """The case of a file, or one case for each of its rows: a row (`row NAME:`, its lines
    indented by 4) stands in the place of the file's `{row}` line, and the case is named
    FILE-NAME."""
    name = os.path.splitext(os.path.basename(path))[0]
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    shared, rows = [], []
    for line in lines:
        m = re.match(r"row (\S+):$", line)
        if m:
            rows.append((m.group(1), []))
        elif rows and (line.startswith("    ") or not line.strip()):
            rows[-1][1].append(line[4:])
        else:
            shared.append(line)
    if not rows:
        return [Case(path, name, lines)]
    if "{row}" not in shared:
        raise ValueError("%s: rows but no {row} line" % path)
    at = shared.index("{row}")
    return [Case(path, name + "-" + row, shared[:at] + own + shared[at + 1:]) for row, own in rows]


def expand(text):
    """{repeat C N} stands for N copies of the character C, for long lines; {lines N TEXT} for
    N lines of TEXT, each with # replaced by its number from 0; {byte HH} for the byte of
    hexadecimal value HH."""
    text = re.sub(r"\{repeat (.) (\d+)\}", lambda m: m.group(1) * int(m.group(2)), text)
    text = re.sub(r"\{lines (\d+) ([^}]*)\}",
                  lambda m: "\n".join(m.group(2).replace("#", str(i)) for i in range(int(m.group(1)))),
                  text)
    return re.sub(r"\{byte ([0-9A-Fa-f]{2})\}", lambda m: chr(int(m.group(1), 16)), text)


DEBIAN_LUA_MODULES = "/usr/share/lua/5.1/"  # where Debian's packages put Lua 5.1's modules


def debian_lua_modules(package):
    """The Lua 5.1 modules of an installed Debian package: (path under the modules'
    folder, path on disk)."""
    listed = subprocess.run(["dpkg", "-L", package], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    if listed.returncode != 0:
        raise ValueError("Debian package %s is not installed (tools/bootstrap.sh installs it)" % package)
    return [(path[len(DEBIAN_LUA_MODULES):], path) for path in listed.stdout.splitlines()
            if path.startswith(DEBIAN_LUA_MODULES) and os.path.isfile(path)]


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content.encode("latin-1"))


def prepare(case, folder, args):
    """The host's folder: qzhost.exe, the case's plug-in as QZLua.dll, the script folder."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, SCRIPT_FOLDER) if case.script_folder else folder)
    shutil.copy(args.host, os.path.join(folder, "qzhost.exe"))
    if case.plugin == "QZLua":
        shutil.copy(args.plugin, os.path.join(folder, "QZLua.dll"))
    elif case.plugin != "none":
        shutil.copy(os.path.join(args.fixtures, case.plugin + ".dll"),
                    os.path.join(folder, "QZLua.dll"))
    # Written on the Unix side, so that names differing only in case can live side by side.
    for name, content in case.files:
        write(os.path.join(folder, SCRIPT_FOLDER, name), content + "\n")
    # As they are, byte for byte: the case runs the very sample that users get.
    for name in case.examples:
        source = os.path.join(args.examples, name)
        if not os.path.isfile(source):
            raise ValueError("%s: example: no file %s" % (case.path, source))
        os.makedirs(os.path.dirname(os.path.join(folder, SCRIPT_FOLDER, name)), exist_ok=True)
        shutil.copy(source, os.path.join(folder, SCRIPT_FOLDER, name))
    for package in case.lua_packages:
        for name, source in debian_lua_modules(package):
            target = os.path.join(folder, SCRIPT_FOLDER, "lib", name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy(source, target)
    for name in case.folders:
        os.makedirs(os.path.join(folder, SCRIPT_FOLDER, name), exist_ok=True)
    for name, content in case.documents:
        write(os.path.join(folder, "docs", name), content)


def precompile(case, folder, session, args):
    """Runs the cross-built luac on each `luac:` file, so that the chunk has the DLL's own
    format. Gives a problem, or None."""
    scripts = os.path.join(folder, SCRIPT_FOLDER)
    for name in case.luac:
        luac = os.path.abspath(os.path.join(args.fixtures, "luac.exe"))
        status = subprocess.run(["wine", luac, "-o", name, name],
                                cwd=scripts, env=session.env(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                timeout=CASE_TIMEOUT).returncode
        with open(os.path.join(scripts, name), "rb") as f:
            if status != 0 or f.read(1) != b"\x1b":
                return "luac made no precompiled %s (status %d)" % (name, status)
    return None


def host_arguments(case):
    a = ["--log", "log.txt", "--exit", "--timeout", str(case.timeout)]
    for name, _ in case.documents:
        a += ["--open", "docs\\" + name]
    if case.caret:
        a += ["--caret", case.caret]
    if case.select:
        a += ["--select", case.select]
    a += ["--clipboard", case.clipboard] if case.clipboard is not None else ["--clipboard-empty"]
    if case.clipboard_unicode is not None:
        a += ["--clipboard-unicode", case.clipboard_unicode]
    for option in case.clipboard_formats:
        a += ["--clipboard-format", option]
    if case.getline_whole:
        a.append("--getline-whole")
    for name in case.hidden:
        a += ["--hide", SCRIPT_FOLDER.replace("/", "\\") + "\\" + name]
    for name in case.system:
        a += ["--system", SCRIPT_FOLDER.replace("/", "\\") + "\\" + name]
    if case.run:
        a.append("--run")
    for action in case.actions:
        a += ["--do", action]
    return a + case.options


def logged_script_folder(log):
    """The script folder's Windows path as the log quotes it (backslashes doubled), taken
    from the folder of the host's default plug-in path: the folder the plug-in computes too."""
    for line in log:
        m = re.match(r'host start plugin="(.*\\\\)[^\\]*"$', line)
        if m:
            return m.group(1) + r"plugins\\QZLuaScripts\\"
    return None


def placeholders(kind, text, scripts):
    """{scripts} stands for the script folder's path, as logged."""
    if "{scripts}" not in text:
        return text
    if scripts is None:
        return None
    if kind == "re":
        return text.replace("{scripts}", re.escape(scripts))
    return text.replace("{scripts}", scripts)


def check(case, status, log, stderr):
    """Gives the first unmet expectation, or None."""
    if case.exit is not None and status not in case.exit:
        return "exit status %s, expected %s" % (status, " or ".join(map(str, sorted(case.exit))))
    scripts = logged_script_folder(log)
    at = 0
    for kind, text in case.expect:
        text = placeholders(kind, text, scripts)
        if text is None:
            return "no host start line to give {scripts}"
        found = None
        for n in range(at, len(log)):
            if (log[n].startswith(text) if kind == "line" else re.search(text, log[n])):
                found = n
                break
        if found is None:
            later = at > 0 and any(
                l.startswith(text) if kind == "line" else re.search(text, l) for l in log)
            return "no log line %s %r%s" % ("starting with" if kind == "line" else "matching",
                                             text, " after the one before" if later else "")
        at = found + 1
    for text in case.expect_not:
        text = placeholders("line", text, scripts)
        if text is None:
            return "no host start line to give {scripts}"
        for line in log:
            if line.startswith(text):
                return "unexpected log line %r" % line
    for count, text in case.expect_count:
        found = sum(1 for line in log if line.startswith(text))
        if found != count:
            return "%d log lines starting with %r, expected %d" % (found, text, count)
    for text in case.expect_stderr:
        if not any(text in line for line in stderr):
            return "no line of standard error containing %r" % text
    return None


def run_case(case, session, args):
    folder = os.path.join(args.work, "cases", case.name)
    prepare(case, folder, args)
    problem = precompile(case, folder, session, args)
    if problem:
        return problem, 0
    started = time.time()
    stderr_path = os.path.join(folder, "stderr.txt")
    status = session.run(["wine", "qzhost.exe"] + host_arguments(case), folder, stderr_path,
                         CASE_TIMEOUT)
    if status is None:
        return "host hung: killed after %d s" % CASE_TIMEOUT, time.time() - started
    return check(case, status, read_lines(os.path.join(folder, "log.txt")),
                 read_lines(stderr_path)), time.time() - started


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="latin-1") as f:
        return f.read().splitlines()


def default_jobs():
    return max(1, min(len(os.sched_getaffinity(0)), MAX_JOBS))


def run_all(cases, args):
    """Runs the cases on up to args.jobs workers and gives each case's (problem, seconds), in
    case order. Cases with a longer watchdog start first: they are the long ones, and one left
    for last would keep the other workers idle."""
    if not cases:
        return
    jobs = min(args.jobs, len(cases))
    sessions = [WineSession(os.path.join(args.work, "wineprefix-%d" % n)) for n in range(jobs)]
    idle = queue.Queue()

    def run_on_idle_session(case):
        session = idle.get()
        try:
            return run_case(case, session, args)
        finally:
            idle.put(session)

    pool = concurrent.futures.ThreadPoolExecutor(jobs)
    try:
        for session in pool.map(WineSession.__enter__, sessions):
            idle.put(session)
        futures = {case: pool.submit(run_on_idle_session, case)
                   for case in sorted(cases, key=lambda c: -c.timeout)}
        for case in cases:
            yield case, futures[case].result()
    except BaseException:
        pool.shutdown(wait=False, cancel_futures=True)
        for session in sessions:
            if session.display:
                session.kill_wine()  # the hosts that are running, so that their cases end now
        raise
    finally:
        pool.shutdown(cancel_futures=True)
        with concurrent.futures.ThreadPoolExecutor(jobs) as closing:
            list(closing.map(close_session, sessions))


def close_session(session):
    """Ends the session's wine and display, and deletes its prefix (600 MB)."""
    session.__exit__(None, None, None)
    shutil.rmtree(session.prefix, ignore_errors=True)


def print_failure(case, problem, seconds, args):
    print("FAIL %-28s %s (%.1f s)" % (case.name, problem, seconds))
    folder = os.path.join(args.work, "cases", case.name)
    for name in ("log.txt", "stderr.txt"):
        lines = read_lines(os.path.join(folder, name))
        print("     %s: %s%s" % (name[:-4], os.path.join(folder, name), "" if lines else " (empty)"))
        for line in lines:
            print("     | " + line)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--host", required=True)
    p.add_argument("--plugin", required=True)
    p.add_argument("--fixtures", required=True)
    p.add_argument("--cases", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--examples", default=EXAMPLES,
                   help="the sample scripts that cases name with example: (default: examples/)")
    p.add_argument("--only", help="run only the cases whose name contains this")
    p.add_argument("--jobs", type=int, default=default_jobs(),
                   help="workers, each with a wine prefix and a display of its own "
                        "(default: the cores, at most %d)" % MAX_JOBS)
    args = p.parse_args()
    if args.jobs < 1:
        p.error("--jobs takes a number from 1")
    args.work = os.path.abspath(args.work)
    cases = [c for n in sorted(os.listdir(args.cases)) if n.endswith(".case")
             for c in load_cases(os.path.join(args.cases, n)) if not args.only or args.only in c.name]
    passed = failed = 0
    if not args.only:
        # Every sample is run end to end by some case.
        named = {name for case in cases for name in case.examples}
        samples = {os.path.relpath(os.path.join(top, n), args.examples).replace(os.sep, "/")
                   for top, _, names in os.walk(args.examples) for n in names if n.endswith(".lua")}
        for name in sorted(samples - named):
            failed += 1
            print("FAIL %-28s no case names it with example:" % name, flush=True)
    os.makedirs(args.work, exist_ok=True)
    for case, (problem, seconds) in run_all(cases, args):
        if problem:
            failed += 1
            print_failure(case, problem, seconds, args)
        else:
            passed += 1
            print("ok   %-28s %s (%.1f s)" % (case.name, case.title, seconds))
        sys.stdout.flush()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
