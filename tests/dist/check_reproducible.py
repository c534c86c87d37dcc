#!/usr/bin/python3
"""The same bytes from every build: the checkout is copied to another folder and cross-built
there afresh, later than the first build; both builds are packaged. The two QZLua.dll,
qzhost.exe and zips must be byte for byte the same. The first build's programs must also
carry no time stamp (PE header, export and resource directories) and name none of the
folders of either build.

Usage: tests/dist/check_reproducible.py INPUTS WORK   (INPUTS: the cross build's package_inputs.txt)
Builds with CMAKE_BUILD_PARALLEL_LEVEL jobs when it is set.
"""
import os
import shutil
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(root, "tools"))
import package  # noqa: E402

PROGRAMS = ("QZLua", "qzhost")


def copy_checkout(source, lua, to):
    """The files git knows of (and new ones it does not ignore), as they are now, and Lua."""
    names = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others",
                            "--exclude-standard"], capture_output=True, check=True).stdout
    for name in names.decode().split("\0"):
        if name and os.path.isfile(os.path.join(source, name)):
            os.makedirs(os.path.dirname(os.path.join(to, name)), exist_ok=True)
            shutil.copy2(os.path.join(source, name), os.path.join(to, name))
    shutil.copytree(lua, os.path.join(to, ".cache", "lua", os.path.basename(lua)))


def build_again(source, build):
    """Gives the path of the new build's package_inputs.txt."""
    run = lambda *args: subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    run("cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
        "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(source, "cmake", "mingw-i686.cmake"))
    run("cmake", "--build", build, "--target", *PROGRAMS)
    return os.path.join(build, "package_inputs.txt")


def resource_stamps(directory):
    yield directory.struct.TimeDateStamp
    for entry in directory.entries:
        if hasattr(entry, "directory"):
            yield from resource_stamps(entry.directory)


def stamp_problems(data):
    import pefile  # Debian's python3-pefile
    pe = pefile.PE(data=data)
    stamps = [("PE header", pe.FILE_HEADER.TimeDateStamp)]
    if hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
        stamps.append(("export directory", pe.DIRECTORY_ENTRY_EXPORT.struct.TimeDateStamp))
    if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        stamps += [("resource directory", t) for t in resource_stamps(pe.DIRECTORY_ENTRY_RESOURCE)]
    return ["%s time stamp 0x%x" % (where, value) for where, value in stamps if value]


def path_problems(data, folders):
    """The folders found in the bytes, as text or UTF-16: what strings would show, and more."""
    problems = []
    for folder in folders:
        for form in {folder, folder.replace("/", "\\")}:
            if form.encode() in data or form.encode("utf-16-le") in data:
                problems.append("names %s" % form)
    return problems


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    first_inputs = os.path.abspath(sys.argv[1])
    first = package.read_inputs(first_inputs)
    work = os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "another", "checkout")
    copy_checkout(first["source"], first["lua"], source)
    again_inputs = build_again(source, os.path.join(work, "another", "build"))
    again = package.read_inputs(again_inputs)
    # Both packages take the first checkout's commit time, as two builds of one commit do.
    os.environ["SOURCE_DATE_EPOCH"] = str(package.source_date_epoch(first["source"]))
    for inputs, out in ((first_inputs, "first"), (again_inputs, "again")):
        subprocess.run([sys.executable, os.path.join(root, "tools", "package.py"),
                        inputs, os.path.join(work, out)], check=True, stdout=subprocess.DEVNULL)
    folders = [first["source"], os.path.dirname(first_inputs), source, os.path.dirname(again_inputs)]
    rows = []
    for target in PROGRAMS:
        data = package.read_bytes(first[target])
        problems = stamp_problems(data) + path_problems(data, folders)
        if data != package.read_bytes(again[target]):
            problems.append("differs from the other build's")
        rows.append((os.path.basename(first[target]), problems))
    for name in (package.zip_name(first), "SHA256SUMS"):
        same = package.read_bytes(os.path.join(work, "first", name)) == \
            package.read_bytes(os.path.join(work, "again", name))
        rows.append((name, [] if same else ["differs from the other build's"]))
    print("built again in %s" % source)
    for name, problems in rows:
        print("%-4s  %-22s  %s" % ("FAIL" if problems else "ok", name,
                                   "; ".join(problems) or "the same bytes"))
    failed = sum(1 for _, problems in rows if problems)
    print("reproducible: %d failed" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
