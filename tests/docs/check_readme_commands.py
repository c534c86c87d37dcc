#!/usr/bin/env python3
"""Every command the README shows works as shown: each is run here as a newcomer would type
it, from the top of the checkout, with a home folder of its own, or is named in a row below
that says what checks it. A command the README gains without a row fails this test.

Usage: check_readme_commands.py CHECKOUT SCRATCH"""
import os
import re
import shutil
import subprocess
import sys

PROGRAMS = ("make", "wine", "xvfb-run", "cp", "grep", "python3", "bash", "sudo", "ctest",
            "cmake", "git", "cd", "tools/try")
NOTES = "first line of the notes\nsecond line\n"


def code_blocks(text):
    """The README's indented blocks, each a list of lines without their indent."""
    blocks, current, previous_blank = [], None, True
    for line in text.splitlines():
        if line.startswith("    ") and (current is not None or previous_blank):
            current = current if current is not None else []
            current.append(line[4:])
        elif current is not None and not line.strip():
            current.append("")
        else:
            if current:
                blocks.append(current)
            current = None
        previous_blank = not line.strip()
    if current:
        blocks.append(current)
    return [b[:len(b) - next((i for i, l in enumerate(reversed(b)) if l), 0)] for b in blocks]


def is_command(line):
    return line.split(" ", 1)[0] in PROGRAMS


def block_commands(blocks):
    return [re.sub(r"\s+#.*$", "", l).strip() for b in blocks for l in b if is_command(l)]


def inline_commands(text):
    spans = [" ".join(s.split()) for s in re.findall(r"`([^`]+)`", text)]  # one may wrap a line
    return [s for s in spans if is_command(s) and " " in s]


class Checker:
    def __init__(self, checkout, scratch, readme):
        self.checkout, self.scratch, self.readme = checkout, scratch, readme
        self.home = os.path.join(scratch, "home")
        self.blocks = code_blocks(readme)
        self.commands = block_commands(self.blocks)
        self.failures = []

    def shell(self, command):
        env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
        env["HOME"] = self.home
        done = subprocess.run(["bash", "-c", command], cwd=self.checkout, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              errors="replace", timeout=600)
        return done.returncode, done.stdout, done.stderr

    def fail(self, command, why, output=""):
        self.failures.append("%s: %s%s" % (command, why, ("\n" + output) if output else ""))

    def run_ok(self, command, expect_out=None):
        status, out, err = self.shell(command)
        if status != 0:
            self.fail(command, "exit status %d" % status, out[-3000:] + err[-3000:])
        elif expect_out and expect_out not in out:
            self.fail(command, "its output lacks %r" % expect_out, out[-3000:])
        elif re.search(r"warning", err, re.IGNORECASE):
            self.fail(command, "it warns", err[-3000:])
        return out

    # The rows: what checks each kind of command.
    def check_test(self, command):
        pass  # the command that runs this test

    def check_clean(self, command):
        status, out, _ = self.shell("make -n clean")
        if status != 0 or out.strip() != "rm -rf build":
            self.fail(command, "does more than delete build/: %r" % out)

    def check_demo(self, command):
        self.run_ok(command, "demo: host exit status 0")

    def check_dist(self, command):
        self.run_ok(command, "package: build/dist/")

    def check_try(self, command):
        self.write_try_files(command)
        out = self.run_ok(command, "try: the script ran to its end")
        if "DOC=" not in command:
            self.compare_try_output(command, out)

    def write_try_files(self, command):
        """The script is the README's Lua block shown before the try commands; DOC a small file."""
        script = re.search(r"SCRIPT=(\S+)", command).group(1)
        first = next(i for i, b in enumerate(self.blocks) if any(l.startswith("make try ") for l in b))
        lua = next(b for b in reversed(self.blocks[:first]) if not any(is_command(l) for l in b))
        self.write(script, "\n".join(lua) + "\n")
        doc = re.search(r"DOC=(\S+)", command)
        if doc:
            self.write(doc.group(1), NOTES)

    def write(self, path, text):
        path = os.path.join(self.home, path[2:]) if path.startswith("~/") else os.path.join(self.checkout, path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def compare_try_output(self, command, out):
        shown = next((b for b in self.blocks if b and b[0].startswith("try: ")), None)
        got = [l.rstrip() for l in out.splitlines()]
        got = got[next((i for i, l in enumerate(got) if l.startswith("try: ")), 0):]
        if shown is None or [l.rstrip() for l in shown] != got:
            self.fail(command, "prints other lines than the README shows", "\n".join(got))

    ROWS = [
        (r"make test", check_test),
        (r"make clean", check_clean),
        (r"make demo", check_demo),
        (r"make dist", check_dist),
        (r"(make try|tools/try) SCRIPT=\S+( DOC=\S+)?", check_try),
    ]

    def check(self, command):
        for pattern, row in self.ROWS:
            if re.fullmatch(pattern, command):
                row(self, command)
                return
        self.fail(command, "the README shows it, but no row of this test checks it")


def main():
    checkout, scratch = (os.path.abspath(a) for a in sys.argv[1:3])
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    with open(os.path.join(checkout, "README.md")) as f:
        checker = Checker(checkout, scratch, f.read())
    if not checker.commands:
        print("README: no command found")
        return 1
    inline = [s for s in inline_commands(checker.readme) if s not in checker.commands]
    named = [s for s in inline if any(c.startswith(s + " ") for c in checker.commands)]
    for command in dict.fromkeys(checker.commands + [s for s in inline if s not in named]):
        print("README command: " + command, flush=True)
        checker.check(command)
    for failure in checker.failures:
        print("FAIL " + failure)
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
