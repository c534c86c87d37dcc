"""Where the cross build puts the programs that the tools run, named in this one place.
ctest hands the same paths over from CMake instead."""
import os


def host_exe(build):
    return os.path.join(build, "standin", "qzhost.exe")


def plugin_dll(build):
    return os.path.join(build, "plugin", "QZLua.dll")
