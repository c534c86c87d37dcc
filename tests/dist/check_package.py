#!/usr/bin/python3
"""The release zip as a user gets it: made by tools/package.py, unpacked, and checked in one
table against dist/manifest.txt, one row per file:
  - it is in the zip, in the manifest's order, dated from the commit, with mode 0644;
  - SHA256SUMS gives its checksum (and the zip's);
  - it is what it is made from: the source's bytes, the source with CR LF line ends, the
    built program, or for the HTML guide every QZ_ function and constant of the .md;
  - a DLL's version resource reads back as Windows shows it.
Then, end to end, the zip's stand-in host runs a sample of the zip under wine, in place.

Usage: tests/dist/check_package.py INPUTS WORK   (INPUTS: the cross build's package_inputs.txt)
"""
import html
import os
import re
import shutil
import subprocess
import sys
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(root, "tools"))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
import package  # noqa: E402
from wine_session import WineSession  # noqa: E402

VERSION_STRINGS = {
    "FileDescription": "Lua script interface",
    "FileVersion": "0.86b",
    "ProductVersion": "0.86b",
    "ProductName": "QZLua",
    "OriginalFilename": "QZLua.dll",
}
VERSION_NUMBERS = (0, 86, 2, 0)
SAMPLE = "comment_line.lua"  # puts // before the caret line


def version_problems(data, lua_copyright):
    import pefile  # Debian's python3-pefile
    pe = pefile.PE(data=data)
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        return ["no version resource"]
    strings = {}
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            strings.update((k.decode(), v.decode("cp1252")) for k, v in table.entries.items())
    problems = ["%s is %r, not %r" % (k, strings.get(k), v)
                for k, v in VERSION_STRINGS.items() if strings.get(k) != v]
    for holder in ("QZLua", lua_copyright):
        if holder not in strings.get("LegalCopyright", ""):
            problems.append("LegalCopyright %r lacks %r" % (strings.get("LegalCopyright"), holder))
    fixed = pe.VS_FIXEDFILEINFO[0]
    for name in ("FileVersion", "ProductVersion"):
        ms, ls = getattr(fixed, name + "MS"), getattr(fixed, name + "LS")
        numbers = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        if numbers != VERSION_NUMBERS:
            problems.append("numeric %s is %s" % (name, ".".join(map(str, numbers))))
    return problems


def guide_names(markdown_text):
    """The script functions and constant tables that the .md names, and the constants (the
    first cells of its table rows)."""
    names = set(re.findall(r"\b(QZ_[A-Za-z]+|_QZ[A-Z])\b", markdown_text))
    constants = set(re.findall(r"^\| `([A-Z][A-Z0-9]*)` \|", markdown_text, re.M))
    return names, constants


def html_problems(page, markdown_text):
    names, constants = guide_names(markdown_text)
    if not names or not constants:
        return ["no QZ_ functions or constant rows found in the .md"]
    text = html.unescape(re.sub(r"<[^>]+>", "", page))
    problems = ["lacks %s" % n for n in sorted(names) if not re.search(r"\b%s\b" % n, text)]
    problems += ["lacks the table cell of %s" % c for c in sorted(constants)
                 if "<td><code>%s</code></td>" % c not in page]
    for link in re.findall(r'(?:src|href)="([^"]*)"', page):
        if not re.match(r"(#|https?:|mailto:)", link):
            problems.append("refers to the file %s" % link)
        elif link.startswith("#") and 'id="%s"' % link[1:] not in page:
            problems.append("links to %s, which no heading is" % link)
    return problems[:5] + (["and %d more" % (len(problems) - 5)] if len(problems) > 5 else [])


def made_from_problems(entry, data, lua_copyright):
    source = package.read_bytes(entry.source)
    if entry.how in ("copy", "program"):
        problems = [] if data == source else ["differs from %s" % entry.source]
    elif entry.how == "crlf":
        bare = re.search(rb"(?<!\r)\n", data)
        problems = ["has a line end without CR"] if bare else []
        if data.replace(b"\r\n", b"\n") != source.replace(b"\r\n", b"\n"):
            problems.append("text differs from %s" % entry.source)
    else:
        problems = html_problems(data.decode("utf-8"), source.decode("utf-8"))
    if entry.path.endswith(".dll"):
        problems += version_problems(data, lua_copyright)
    return problems


def made_from(entry, inputs):
    """What a file that passed was compared with, for its row."""
    if entry.how == "program":
        origin = os.path.basename(entry.source)
    else:
        origin = os.path.relpath(entry.source, inputs["source"])
    note = "%s %s" % (entry.how, origin)
    return note + (", version resource" if entry.path.endswith(".dll") else "")


def read_sums(path):
    with open(path) as f:
        return {name: digest for digest, name in (line.rstrip("\n").split("  ", 1) for line in f)}


def entry_problems(entry, n, infos, order, sums, unpacked, epoch, lua_copyright):
    if entry.path not in order:
        return ["missing from the zip"]
    at = order.index(entry.path)
    info = infos[at]
    data = package.read_bytes(os.path.join(unpacked, entry.path))
    problems = [] if at == n else ["entry %d, expected %d" % (at, n)]
    if info.date_time != package.zip_time(epoch):
        problems.append("dated %s, not the commit's time" % (info.date_time,))
    if info.external_attr >> 16 != 0o100644:
        problems.append("mode %o" % (info.external_attr >> 16))
    if sums.get(entry.path) != package.sha256(data):
        problems.append("SHA256SUMS differs")
    return problems + made_from_problems(entry, data, lua_copyright)


def check_table(inputs, dist, unpacked):
    """Prints a row per file of the manifest; gives the number of rows that failed."""
    entries = package.read_manifest(inputs)
    zip_name = package.zip_name(inputs)
    zip_path = os.path.join(dist, zip_name)
    sums = read_sums(os.path.join(dist, "SHA256SUMS"))
    epoch = package.source_date_epoch(inputs["source"])
    lua_h = open(os.path.join(inputs["lua"], "src", "lua.h")).read()
    lua_copyright = re.search(r'#define LUA_COPYRIGHT\s+"(.*)"', lua_h).group(1)
    with zipfile.ZipFile(zip_path) as z:
        infos = z.infolist()
        z.extractall(unpacked)
    order = [i.filename for i in infos]
    zip_ok = sums.get(zip_name) == package.sha256(package.read_bytes(zip_path))
    rows = [(zip_name, [] if zip_ok else ["SHA256SUMS differs"], "SHA256SUMS")]
    for n, entry in enumerate(entries):
        problems = entry_problems(entry, n, infos, order, sums, unpacked, epoch, lua_copyright)
        rows.append((entry.path, problems, made_from(entry, inputs)))
    listed = {e.path for e in entries}
    rows += [(name, ["in the zip but not in the manifest"], "") for name in order
             if name not in listed]
    rows += [(name, ["in SHA256SUMS but not in the zip"], "") for name in sums
             if name not in listed and name != zip_name]
    print("Each file: in the manifest's order, dated from the commit, mode 0644, its SHA256SUMS "
          "line, and what it is made from:")
    width = max(len(name) for name, _, _ in rows)
    for name, problems, note in rows:
        print("%-4s  %-*s  %s" % ("FAIL" if problems else "ok", width, name,
                                  "; ".join(problems) if problems else note))
    return sum(1 for _, problems, _ in rows if problems)


def sums_problem(dist, unpacked, entries):
    """README.txt's own check, as it tells it: beside the zip it passes the zip, and in the
    unpacked folder, with SHA256SUMS copied there, every file."""
    with open(os.path.join(unpacked, "README.txt"), encoding="latin-1") as f:
        command = re.search(r"^\s*Elsewhere:\s+(sha256sum .*?)\s*$", f.read(), re.M)
    if not command:
        return "README.txt shows no sha256sum command"
    shutil.copy(os.path.join(dist, "SHA256SUMS"), unpacked)
    for folder, wanted in ((dist, 1), (unpacked, len(entries))):
        done = subprocess.run(command.group(1).split(), cwd=folder, capture_output=True, text=True)
        passed = done.stdout.count(": OK\n")
        if done.returncode != 0 or passed != wanted:
            return "%r in %s passed %d of %d files" % (command.group(1), folder, passed, wanted)
    os.remove(os.path.join(unpacked, "SHA256SUMS"))
    return None


def run_sample(unpacked, work):
    """The zip's standin/ as it unpacks (its DLL and scripts are the zip's, as the table
    showed) runs SAMPLE, chosen in the chooser by its place in the list."""
    folder = os.path.join(unpacked, "standin")
    script_folder = os.path.join(folder, "plugins", "QZLuaScripts")
    scripts = sorted((n for n in os.listdir(script_folder) if os.path.isfile(os.path.join(script_folder, n))),
                     key=str.encode)  # the chooser lists no folders
    if SAMPLE not in scripts:
        return "the zip's stand-in host has no %s" % SAMPLE
    with open(os.path.join(folder, "sample.txt"), "w") as f:
        f.write("int a;\nint b;\n")
    args = ["wine", "qzhost.exe", "--log", "log.txt", "--exit", "--timeout", "20",
            "--open", "sample.txt", "--caret", "1:2", "--clipboard-empty", "--run",
            "--do", "chooser"] + ["--do", "key Down"] * scripts.index(SAMPLE) + ["--do", "key Enter"]
    with WineSession(os.path.join(work, "wineprefix")) as session:
        try:
            status = subprocess.run(args, cwd=folder, env=session.env(), stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    timeout=60).returncode
        except subprocess.TimeoutExpired:
            session.kill_wine()
            return "the stand-in host hung"
    with open(os.path.join(folder, "log.txt"), encoding="latin-1") as f:
        log = f.read().splitlines()
    wanted = ['action chooser selected=0 focus=100 items ' + " ".join('"%s"' % s for s in scripts),
              "run result 0", 'doc 1 after line 0 "int a;"', 'doc 1 after line 1 "// int b;"',
              "host exit 0"]
    missing = [w for w in wanted if not any(line.startswith(w) for line in log)]
    if status != 0 or missing:
        return "status %d, log %s lacks %r" % (status, os.path.join(folder, "log.txt"), missing)
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    inputs = package.read_inputs(sys.argv[1])
    work = os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    dist, unpacked = os.path.join(work, "dist"), os.path.join(work, "unpacked")
    subprocess.run([sys.executable, os.path.join(root, "tools", "package.py"), sys.argv[1], dist],
                   check=True)
    failed = check_table(inputs, dist, unpacked)
    problem = sums_problem(dist, unpacked, package.read_manifest(inputs))
    print("%-4s  README.txt's sha256sum check, beside the zip and in the unpacked folder  %s"
          % ("FAIL" if problem else "ok", problem or ""))
    failed += 1 if problem else 0
    problem = run_sample(unpacked, work)
    print("%-4s  the zip's standin\\qzhost.exe runs QZLuaScripts\\%s under wine  %s"
          % ("FAIL" if problem else "ok", SAMPLE, problem or ""))
    failed += 1 if problem else 0
    print("package: %d failed" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
