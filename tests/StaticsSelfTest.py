#!/usr/bin/env python3
"""The check of process-wide state finds what it must: run on a small
library (tests/statics/Fixture.cpp) with one global or static of each kind
it must refuse, in and out of the program's namespaces, and the kinds it
must let pass, it fails naming exactly the refused ones.

    python3 StaticsSelfTest.py <objdump> <Statics.py> <fixture folder> <fixture library>"""
import subprocess
import sys

EXPECTED = [
    "velmora::fixture::Counter ",
    "velmora::fixture::Names ",
    "velmora::fixture::(anonymous namespace)::lastName ",
    "Q_GLOBAL_STATIC chosenSheets ",
    "velmora::fixture::Registry::count ",
    "velmora::fixture::Registry::kept ",
    "velmora::fixture::kept()::text ",
    "gOpenWindows ",
    "velmoraLastError ",
    "(anonymous namespace)::recentFiles ",
    "tCalls ",
    "recent()::shown ",
]


def main():
    objdump, check, folder, library = sys.argv[1:5]
    run = subprocess.run([sys.executable, check, objdump, folder, library], capture_output=True, text=True)
    out = run.stdout + run.stderr
    problems = []
    if run.returncode == 0:
        problems.append("the check passed a library with faults")
    for name in EXPECTED:
        if ("\n  " + name) not in out:
            problems.append("not reported: " + name)
    reported = [l for l in out.splitlines() if l.startswith("  ")]
    if len(reported) != len(EXPECTED):
        problems.append(f"reported {len(reported)} faults, expected {len(EXPECTED)}")
    if problems:
        print("\n".join(problems) + "\n" + out)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
