#!/usr/bin/env python3
"""Every process-wide state of the program is on the one reset list
(platform/Seams.h). Run by CTest as

    python3 Statics.py <nm> <source folder> <library>...

It reads the writable data of the libraries (nm: .data and .bss, and the
unique symbols of inline variables) in the velmora namespaces, finds each
symbol's declaration in the sources, and fails on every one that is neither
constant (const, constexpr) nor a seams::Seam / seams::Window, unless the
allow list below names it. A new global or static that tests could see is
thus on the list from the day it is made, or this test fails.

Prints how many symbols it read and how many are seams."""
import os
import re
import subprocess
import sys

# What is writable but no state a test could see (or reset), and why.
ALLOWED = [
    (r"^velmora::lc\w+\(\)::category$",
     "Qt's logging categories: which levels are on is Qt's, set once"),
    (r"^velmora::db::Connection::openFile\(.*\)::openings$",
     "numbers each open of the run: never reset, since a number must never come back"),
    (r"^velmora::workbook::detail::\(anonymous namespace\)::gWorkbook(Taken)?$",
     "the reader program's own record of the workbook it reads: set only in that process, once"),
    (r"^velmora::report::\(anonymous namespace\)::g_postRoutineAdded$",
     "whether Qt holds the post routine that lets the layouts go: Qt's, once a run"),
    (r"^velmora::app::\(anonymous namespace\)::g_(importWindows|labelsWindow|registerWindow)$",
     "the window openers the composition root hands out: no data of their own"),
    (r"^velmora::seams::registry\(\)::entries$",
     "the list itself"),
]
# Synchronisation, no state.
SYNC_TYPES = re.compile(r"^\s*(static\s+)?(QMutex|QRecursiveMutex|std::mutex|std::once_flag)\b")
CONSTANT = re.compile(r"^\s*((static|inline|extern|thread_local)\s+)*(const|constexpr)\b")
# An array or pointer of pointers to constants is itself writable: const
# char* names[] (not const char* const names[]).
POINTER_TO_CONSTANT = re.compile(r"^\s*((static|inline|extern)\s+)*const\s+[\w:]+(<[^;=]*>)?\s*\*\s*(?!const\b)\w")
SEAM = re.compile(r"^\s*((static|inline|extern)\s+)*(velmora::)?seams::(Seam|Window)<|^\s*((static|inline|extern)\s+)*Seam<")
SKIP = re.compile(r"guard variable|typeinfo|vtable|staticMetaObject|qt_meta|\._anon|DW\.ref")


def split_top(symbol):
    """The parts of a demangled name between top-level "::"."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(symbol):
        c = symbol[i]
        if c in "(<{[":
            depth += 1
        elif c in ")>}]":
            depth -= 1
        elif depth == 0 and symbol.startswith("::", i):
            parts.append(symbol[start:i])
            start = i + 2
            i += 1
        i += 1
    parts.append(symbol[start:])
    return parts


def symbols(nm, library):
    out = subprocess.run([nm, "-C", "-A", "--defined-only", library], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        m = re.match(r"^[^:]+:([^:]+\.o):[0-9a-f]+ ([bBdDu]) (.*)$", line)
        if m and m.group(3).startswith("velmora::") and not SKIP.search(m.group(3)):
            yield m.group(1)[:-2], m.group(2), m.group(3)


def declaration(sources, source_name, symbol):
    """The line that declares the symbol's variable, or None."""
    parts = split_top(symbol)
    name = parts[-1]
    function = None
    for p in reversed(parts[:-1]):
        f = re.match(r"^(~?\w+)\(", p)
        if f and f.group(1) != "operator":
            function = f.group(1)
            break
    named = re.compile(r"(^|[\s*&:])" + re.escape(name) + r"\s*(=|\{|\(|;|\[|,)")
    own = [p for p in sources if os.path.basename(p) == source_name]
    for path in own + [p for p in sources if p not in own]:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        start = 0
        if function:
            found = [i for i, l in enumerate(lines) if re.search(r"\b" + re.escape(function) + r"\s*\(", l)
                     and not l.rstrip().endswith(";")]
            if not found:
                continue
            start = found[0]
        for line in lines[start:]:
            if re.match(r"^\s*(//|return\b)", line) or not named.search(line):
                continue
            if function and re.match(r"^\s+static\b", line):
                return line
            if not function and (not line.startswith(" ") or re.match(r"^\s+static\b", line)):
                return line
    return None


def main():
    nm, root, libraries = sys.argv[1], sys.argv[2], sys.argv[3:]
    sources = []
    for folder, _, files in os.walk(root):
        sources += [os.path.join(folder, f) for f in sorted(files) if f.endswith((".cpp", ".h"))]
    faults, seen, seams = [], set(), 0
    for library in libraries:
        for source, kind, symbol in symbols(nm, library):
            if symbol in seen:
                continue
            seen.add(symbol)
            if any(re.search(pattern, symbol) for pattern, _ in ALLOWED):
                continue
            line = declaration(sources, source, symbol)
            if line is None:
                faults.append(f"{symbol} ({source}): no declaration found")
            elif SEAM.search(line):
                seams += 1
            elif not ((CONSTANT.search(line) and not POINTER_TO_CONSTANT.search(line)) or SYNC_TYPES.search(line)):
                faults.append(f"{symbol} ({source}): {line.strip()}")
    print(f"writable symbols read: {len(seen)}, seams among them: {seams}")
    if faults:
        print("process-wide state not on the reset list (make it a seams::Seam or seams::Window):\n  "
              + "\n  ".join(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
