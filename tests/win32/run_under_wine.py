#!/usr/bin/env python3
"""Runs one console program of the cross build under wine, in a wine prefix of its own, and
exits with the program's status. Usage: run_under_wine.py PREFIX PROGRAM [ARG...]"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from wine_session import WineSession  # noqa: E402


def main():
    prefix, program = sys.argv[1:3]
    with WineSession(prefix, fresh=False) as session:
        return subprocess.run(["wine", program] + sys.argv[3:], env=session.env(),
                              stdin=subprocess.DEVNULL, timeout=120).returncode


if __name__ == "__main__":
    sys.exit(main())
