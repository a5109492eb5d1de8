#!/usr/bin/env python3
"""No exception crosses Qt: every routine of src/ that Qt calls runs inside
ui::guard / ui::guarded (platform/ui/Guard.h). Run by CTest as

    python3 QtCallbacks.py <source folder>

The routines Qt calls, as the code hands them over:
  - the routine of every connect(): a functor or member that is not one of
    Qt's own (&QEventLoop::quit, &QPushButton::click) must be ui::guard(...);
  - the functor of QTimer::singleShot and QMetaObject::invokeMethod;
  - a function handed to qAddPostRoutine;
  - every event handler (a function taking a Q...Event*: paintEvent,
    closeEvent, eventFilter, ...) and every other override of Qt's that the
    program defines (a delegate's paint, a translator's translate, a
    scroll area's scrollContentsBy, a dialog's reject): its body is one
    guarded call, or only calls Qt's own routines.
The application object's notify is the last net under them all and is left
out; so is the guard itself (platform/ui/Guard.cpp).

Prints how many routines it looked at; fails naming each one unguarded."""
import os
import re
import sys

LEFT_OUT = {"src/platform/ui/Guard.cpp"}
NET = re.compile(r"\bApplication::notify\b")
# Qt's own virtuals (other than event handlers) that the program overrides.
OTHER_OVERRIDES = {"paint", "translate", "scrollContentsBy", "reject", "accept", "done", "sizeHint",
                   "minimumSizeHint", "event", "timerEvent", "notify"}


def strip_comments(text):
    """Comments and the insides of string and character literals become
    blanks, so that brackets and words in them are not read; line breaks
    and lengths stay."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' or c == "'":
            # A raw string literal R"(...)" is not used in src/.
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def closing(text, at):
    """The index just past the bracket that closes the one at `at`."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = []
    i = at
    while i < len(text):
        c = text[i]
        if c in pairs:
            stack.append(pairs[c])
        elif c in ")]}":
            if not stack or stack.pop() != c:
                return -1
            if not stack:
                return i + 1
        i += 1
    return -1


def arguments(text, open_at):
    """The top-level arguments of the call whose "(" is at `open_at`."""
    end = closing(text, open_at)
    inner = text[open_at + 1:end - 1]
    args, depth, start = [], 0, 0
    for i, c in enumerate(inner):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            args.append(inner[start:i].strip())
            start = i + 1
    args.append(inner[start:].strip())
    return args, end


def is_guarded_functor(arg):
    return re.match(r"^(ui::|velmora::ui::)?guard\(", arg) is not None


def is_qt_member(arg):
    # Qt's own slot: &QEventLoop::quit, &QPushButton::click, &QWidget::close.
    return re.match(r"^&Q[A-Za-z]+::\w+$", arg) is not None


def line_of(text, at):
    return text.count("\n", 0, at) + 1


def guarded_body(body):
    """A body that is one guarded call, or that calls Qt's own routines only."""
    inner = body.strip()[1:-1].strip()
    if re.match(r"^(return\s+)?(ui::|velmora::ui::)?guarded(Or)?\b", inner):
        return True
    statements = [s.strip() for s in inner.split(";") if s.strip()]
    return all(re.match(r"^(return\s+)?Q[A-Za-z]+::\w+\([^()]*\)$", s) for s in statements)


DEFINITION = re.compile(
    r"(?:^|[\s;{}])(?P<name>(?:\w+::)*(?P<last>~?\w+))\s*\((?P<params>[^;{}()]*(?:\([^()]*\)[^;{}()]*)*)\)"
    r"\s*(?P<quals>(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:final\s*)?)\{",
    re.M)


def check_file(rel, text, faults, counts):
    code = strip_comments(text)
    # connect(), QTimer::singleShot, QMetaObject::invokeMethod, qAddPostRoutine.
    for m in re.finditer(r"(?<![\w.>])(?:QObject::)?connect\s*\(", code):
        args, _ = arguments(code, m.end() - 1)
        if len(args) < 3:
            continue
        if args[-1].startswith("Qt::"):
            args = args[:-1]
        routine = args[-1]
        counts["connect"] += 1
        if not (is_guarded_functor(routine) or is_qt_member(routine)):
            faults.append(f"{rel}:{line_of(code, m.start())}: connect() to an unguarded routine: {routine[:60]}")
    for m in re.finditer(r"\bQTimer::singleShot\s*\(", code):
        args, _ = arguments(code, m.end() - 1)
        counts["timer"] += 1
        if not (is_guarded_functor(args[-1]) or is_qt_member(args[-1])):
            faults.append(f"{rel}:{line_of(code, m.start())}: QTimer::singleShot with an unguarded routine")
    for m in re.finditer(r"\bQMetaObject::invokeMethod\s*\(", code):
        args, _ = arguments(code, m.end() - 1)
        counts["posted"] += 1
        if len(args) > 1 and not args[1].startswith('"') and not is_guarded_functor(args[1]):
            faults.append(f"{rel}:{line_of(code, m.start())}: invokeMethod with an unguarded routine")
    for m in re.finditer(r"\bqAddPostRoutine\s*\(\s*(\w+)\s*\)", code):
        counts["post routine"] += 1
        name = m.group(1)
        d = re.search(r"\b" + name + r"\s*\(\s*\)\s*(?:noexcept\s*)?\{", code)
        if not d or not guarded_body(code[d.end() - 1:closing(code, d.end() - 1)]):
            faults.append(f"{rel}:{line_of(code, m.start())}: the post routine {name} is not guarded")
    # Event handlers and Qt's other virtuals.
    for m in DEFINITION.finditer(code):
        last, params, quals = m.group("last"), m.group("params"), m.group("quals")
        handler = re.search(r"\bQ\w*Event\s*\*", params) is not None
        other = last in OTHER_OVERRIDES and ("override" in quals or "::" in m.group("name"))
        if not (handler or other) or last in {"if", "while", "for", "switch", "catch"}:
            continue
        if NET.search(m.group("name")):
            continue
        brace = m.end() - 1
        end = closing(code, brace)
        counts["handler"] += 1
        if not guarded_body(code[brace:end]):
            faults.append(f"{rel}:{line_of(code, m.start('name'))}: {m.group('name')} runs unguarded")


def main():
    root = sys.argv[1]
    faults = []
    counts = {"connect": 0, "timer": 0, "posted": 0, "post routine": 0, "handler": 0}
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if rel in LEFT_OUT:
                continue
            with open(path, encoding="utf-8") as f:
                check_file(rel, f.read(), faults, counts)
    total = sum(counts.values())
    print(f"routines Qt calls: {total} ({', '.join(f'{k} {v}' for k, v in counts.items())})")
    if faults:
        print("unguarded:\n  " + "\n  ".join(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
