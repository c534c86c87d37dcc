#!/usr/bin/python3
"""make dist: the release zip and its checksums, laid out as dist/manifest.txt says.

Usage: tools/package.py INPUTS OUT_DIR
INPUTS is the file that the cross build writes (package_inputs.txt): the checkout, the Lua
source, the version and each built program by its CMake target. Writes
OUT_DIR/QZLua-VERSION-win32.zip and OUT_DIR/SHA256SUMS (the zip, then each file in it).

The zip's bytes depend on its inputs alone: entries in the manifest's order, each dated
SOURCE_DATE_EPOCH (else the last commit's time) and with mode 0644, deflated at level 9.
Runs with Debian's python3, whose python3-markdown renders the guide.
"""
import collections
import glob
import hashlib
import html
import os
import re
import subprocess
import sys
import time
import zipfile

Entry = collections.namedtuple("Entry", "path how source")
HOWS = ("copy", "crlf", "html", "program")


def read_inputs(path):
    with open(path) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def read_manifest(inputs):
    """The manifest's entries, each * expanded, with sources as paths on this machine."""
    entries = []
    with open(os.path.join(inputs["source"], "dist", "manifest.txt")) as f:
        for number, line in enumerate(f, 1):
            if line.strip() and not line.startswith("#"):
                try:
                    entries += manifest_entries(inputs, *line.split())
                except (TypeError, ValueError, KeyError) as error:
                    raise ValueError("manifest line %d: %s" % (number, error))
    return entries


def manifest_entries(inputs, path, how, origin):
    if how not in HOWS:
        raise ValueError("unknown kind %r" % how)
    if how == "program":
        return [Entry(path, how, inputs[origin])]
    origin = os.path.join(inputs["source"], origin.replace("{lua}", inputs["lua"]))
    if not path.endswith("/*"):
        return [Entry(path, how, origin)]
    files = sorted((name for name in glob.glob(origin) if os.path.isfile(name)),
                   key=lambda n: os.path.basename(n).encode())  # sub-folders have lines of their own
    return [Entry(path[:-1] + os.path.basename(name), how, name) for name in files]


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title}</title>
<style>
body {{ max-width: 52em; margin: 2em auto; padding: 0 1em; font: 16px/1.5 sans-serif; color: #222; }}
code, pre {{ font-family: Consolas, monospace; background: #f3f3f3; }}
pre {{ padding: 0.6em; overflow-x: auto; }}
table {{ border-collapse: collapse; margin: 1em 0; }}
th, td {{ border: 1px solid #ccc; padding: 0.2em 0.6em; text-align: left; vertical-align: top; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""


def html_page(markdown_text):
    import markdown  # Debian's python3-markdown
    title = re.search(r"^# (.+)$", markdown_text, re.M)
    body = markdown.markdown(markdown_text, extensions=["tables", "fenced_code", "toc"])  # toc: ids for the contents' links
    title = html.escape(title.group(1).replace("`", "")) if title else "QZLua"
    return PAGE.format(title=title, body=body).encode("utf-8")


def content(entry):
    data = read_bytes(entry.source)
    if entry.how == "crlf":
        return crlf(data)
    if entry.how == "html":
        return html_page(data.decode("utf-8"))
    return data


def source_date_epoch(source):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout
        return int(out.strip())
    except (OSError, subprocess.CalledProcessError, ValueError):
        sys.exit("package: no SOURCE_DATE_EPOCH and no git history to take the time from")


def zip_name(inputs):
    return "QZLua-%s-win32.zip" % inputs["version"]


def zip_time(epoch):
    """The time as a zip stores it: from 1980 on, in steps of two seconds."""
    t = time.gmtime(max(epoch, 315532800))
    return t[:5] + (t[5] - t[5] % 2,)


def write_zip(path, files, epoch):
    with zipfile.ZipFile(path, "w") as z:
        for name, data in files:
            info = zipfile.ZipInfo(name, zip_time(epoch))
            info.create_system = 3  # Unix, so that the mode below is read
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=9)


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    inputs = read_inputs(sys.argv[1])
    out = sys.argv[2]
    try:
        files = [(e.path, content(e)) for e in read_manifest(inputs)]
    except ValueError as error:
        sys.exit("package: %s" % error)
    os.makedirs(out, exist_ok=True)
    name = zip_name(inputs)
    write_zip(os.path.join(out, name), files, source_date_epoch(inputs["source"]))
    sums = [(name, read_bytes(os.path.join(out, name)))] + files
    with open(os.path.join(out, "SHA256SUMS"), "w") as f:
        f.writelines("%s  %s\n" % (sha256(data), path) for path, data in sums)
    print("package: %s, %d files" % (os.path.join(out, name), len(files)))


if __name__ == "__main__":
    main()
