#!/usr/bin/env python3
"""Every process-wide state of the program is on the one reset list
(platform/Seams.h). Run by CTest as

    python3 Statics.py <objdump> <source folder> <library or object>...

It reads what the compiler built: every object of static storage that the
built code can write (the symbols of the .data, .bss and thread-local
sections, not the relocated-read-only .data.rel.ro), whatever its namespace
or linkage: globals and statics of any namespace, anonymous namespaces,
extern "C", static members, function-local statics, inline variables, the
holders of Q_GLOBAL_STATIC. Each is found in the sources and passes only if
its declaration makes it a seams::Seam / seams::Window (on the list),
constant (const, constexpr; a const object that is built at start lies in
.bss too), or a lock; or if the allow list below names it, with why it is no
state a test could see. What the compiler makes for itself (the guards of
function-local statics, typeinfo, vtables, Qt's meta-objects) is no state.
A new global or static is thus on the list from the day it is made, or this
test fails.

Prints how many writable symbols it read and how many are seams."""
import os
import re
import subprocess
import sys

# What is writable but no state a test could see (or reset), and why.
ALLOWED = [
    (r"(^|::)lc\w+\(\)::category$",
     "Qt's logging categories: which levels are on is Qt's, set once"),
    (r"^QMetaTypeId<.*>::qt_metatype_id\(\)::metatype_id$",
     "Qt's number for a type the program declares to it: given once, never changes"),
    (r"^QtPrivate::QMetaTypeInterfaceWrapper<.*>::metaType$",
     "Qt's description of a type the program hands it (a window class, a font): Qt's, made once"),
    (r"^QMetaType::register(Converter|MutableView)Impl<.*>\(.*\)::unregister$",
     "Qt's record of a conversion it was given for a type of the program: Qt's, once"),
    (r"^\(anonymous namespace\)::dummy$|^\(anonymous namespace\)::initializer\b",
     "the compiled-in resources' registration (rcc): runs once at load, holds nothing"),
    (r"^std::__ioinit$",
     "the standard streams' initialisation: the library's, once"),
    (r"^velmora::db::Connection::openFile\(.*\)::openings$",
     "numbers each open of the run: never reset, since a number must never come back"),
    (r"^velmora::workbook::detail::\(anonymous namespace\)::gWorkbook(Taken|Mappable)?$",
     "the reader program's own record of the workbook it reads: set only in that process, once"),
    (r"^velmora::report::\(anonymous namespace\)::g_postRoutineAdded$",
     "whether Qt holds the post routine that lets the layouts go: Qt's, once a run"),
    (r"^velmora::app::\(anonymous namespace\)::g_(importWindows|labelsWindow|registerWindow)$",
     "the window openers the composition root hands out: no data of their own"),
    (r"^velmora::seams::registry\(\)::entries$",
     "the list itself"),
]
# The compiler's own, no state: the guard of a function-local static, run-
# time type information, virtual tables, the personality routine's pointer,
# thread-local initialisation.
COMPILER = re.compile(r"^(guard variable for |typeinfo |vtable for |VTT for |construction vtable |"
                      r"TLS init function |TLS wrapper function |__tls_guard$|DW\.ref\.|__dso_handle$|"
                      r"_GLOBAL_OFFSET_TABLE_$)")
WRITABLE = re.compile(r"^(\.data(?!\.rel\.ro)|\.bss|\.tdata|\.tbss|\*COM\*)")
# Synchronisation, no state.
SYNC_TYPES = re.compile(r"^\s*(static\s+)?(QMutex|QRecursiveMutex|QReadWriteLock|std::mutex|std::recursive_mutex|"
                        r"std::once_flag)\b")
CONSTANT = re.compile(r"^\s*((static|inline|extern|thread_local)\s+)*(const|constexpr)\b")
# An array or pointer of pointers to constants is itself writable: const
# char* names[] (not const char* const names[]).
POINTER_TO_CONSTANT = re.compile(r"^\s*((static|inline|extern)\s+)*const\s+[\w:]+(<[^;=]*>)?\s*\*\s*(?!const\b)\w")
SEAM = re.compile(r"^\s*((static|inline|extern)\s+)*(velmora::)?seams::(Seam|Window)<|^\s*((static|inline|extern)\s+)*Seam<")
GLOBAL_STATIC = re.compile(r"Q_QGS_(\w+)")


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


SYMBOL_LINE = re.compile(r"^[0-9a-f]+ (.{7}) (\S+)\t[0-9a-f]+ (.*)$")


def symbols(objdump, path):
    """(object, section, symbol) of every object symbol in a writable
    section of the file (a library's members one by one)."""
    out = subprocess.run([objdump, "-t", "-C", path], capture_output=True, text=True, check=True).stdout
    member = os.path.basename(path)
    for line in out.splitlines():
        m = re.match(r"^(\S+\.o):\s+file format", line)
        if m:
            member = m.group(1)
            continue
        m = SYMBOL_LINE.match(line)
        if not m:
            continue
        flags, section, name = m.groups()
        if not WRITABLE.match(section):
            continue
        # Objects, and thread-local data (which has a type of its own).
        if "O" not in flags and not section.startswith((".tdata", ".tbss")):
            continue
        if name.startswith(".hidden "):
            name = name[len(".hidden "):]
        if COMPILER.match(name):
            continue
        yield member[:-2] if member.endswith(".o") else member, section, name


def declaration(sources, source_name, symbol):
    """(path, line number, line) of the line that declares the symbol's
    variable, or None."""
    parts = split_top(symbol)
    name = parts[-1]
    function = None
    for p in reversed(parts[:-1]):
        f = re.match(r"^(~?\w+)\(", p)
        if f and f.group(1) != "operator":
            function = f.group(1)
            break
    named = re.compile(r"(^|[\s*&:])" + re.escape(name) + r"\s*(=|\{|\(|;|\[|,)")
    own = [p for p in sources if os.path.splitext(os.path.basename(p))[0] == os.path.splitext(source_name)[0]]
    for path in own + [p for p in sources if p not in own]:
        lines = sources[path]
        start = 0
        if function:
            found = [i for i, l in enumerate(lines) if re.search(r"\b" + re.escape(function) + r"\s*\(", l)
                     and not l.rstrip().endswith(";")]
            if not found:
                continue
            start = found[0]
        for number, line in enumerate(lines[start:], start + 1):
            if re.match(r"^\s*(//|return\b)", line) or not named.search(line):
                continue
            if function and re.match(r"^\s+(static|thread_local)\b", line):
                return path, number, line
            if not function and (not line.startswith(" ") or re.match(r"^\s+(static|thread_local)\b", line)):
                return path, number, line
    return None


def global_static(sources, name):
    """(path, line number, line) of the Q_GLOBAL_STATIC(type, name...) that
    makes `name`, or None."""
    pattern = re.compile(r"\bQ_GLOBAL_STATIC(_WITH_ARGS)?\s*\(\s*(.*?),\s*" + re.escape(name) + r"\b")
    for path, lines in sources.items():
        for number, line in enumerate(lines, 1):
            if pattern.search(line):
                return path, number, line
    return None


def main():
    objdump, root, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    sources = {}
    for folder, _, names in os.walk(root):
        for f in sorted(names):
            if f.endswith((".cpp", ".h", ".hpp", ".inl", ".cc")):
                path = os.path.join(folder, f)
                with open(path, encoding="utf-8") as text:
                    sources[path] = text.read().split("\n")
    faults, seen, seams = [], set(), 0
    for path in files:
        for source, section, symbol in symbols(objdump, path):
            m = GLOBAL_STATIC.search(symbol)
            key = "Q_GLOBAL_STATIC " + m.group(1) if m else symbol
            if key in seen:
                continue
            seen.add(key)
            if m:
                found = global_static(sources, m.group(1))
                if found is None:
                    faults.append(f"{key} (in {source}.o): no Q_GLOBAL_STATIC found for it in the sources")
                elif not re.search(r"Q_GLOBAL_STATIC(_WITH_ARGS)?\s*\(\s*const\b", found[2]):
                    faults.append(f"{key} at {os.path.relpath(found[0], root)}:{found[1]}: {found[2].strip()}")
                continue
            if any(re.search(pattern, symbol) for pattern, _ in ALLOWED):
                continue
            found = declaration(sources, source, symbol)
            if found is None:
                faults.append(f"{symbol} (in {source}.o, {section}): no declaration found in the sources")
                continue
            path, number, line = found
            if SEAM.search(line):
                seams += 1
            elif not ((CONSTANT.search(line) and not POINTER_TO_CONSTANT.search(line)) or SYNC_TYPES.search(line)):
                faults.append(f"{symbol} at {os.path.relpath(path, root)}:{number}: {line.strip()}")
    print(f"writable symbols read: {len(seen)}, seams among them: {seams}")
    if faults:
        print("process-wide state not on the reset list (make it a seams::Seam or seams::Window, or const; "
              "what is no state goes on the allow list of tests/Statics.py, with why):\n  " + "\n  ".join(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
