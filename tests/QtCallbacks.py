#!/usr/bin/env python3
"""No exception crosses Qt: every routine of src/ that Qt calls runs inside
ui::guard / ui::guarded (platform/ui/Guard.h). Run by CTest as

    python3 QtCallbacks.py <source folder> <Qt's include folder>

The code is read as C++ tokens (comments, strings, line continuations and
macro bodies understood), and two things are judged, by default rather than
by a list of known forms:

  1. Every routine handed over in a call: a lambda, a pointer to a member
     function of the program, a function of the program named without being
     called, a variable or parameter that holds a routine, the name of a
     routine in a string (SLOT(), invokeMethod(obj, "name")). It may be
     handed, without a guard, only to what is allowed below; to anything else
     (connect, in any spelling, QTimer::singleShot, callOnTimeout,
     invokeMethod, addAction, QShortcut, QtConcurrent::run, a QFutureWatcher's
     or a QSocketNotifier's signal, any function of Qt or of anyone else) it
     must be handed as ui::guard(...). Where connect, singleShot,
     callOnTimeout and invokeMethod take their routine, nothing but
     ui::guard(...), Qt's own members and signals is accepted, whatever the
     expression.
     Allowed: ui::guard and the guarded runs themselves; the standard
     library (its algorithms call a routine at once, std::function keeps it
     for the program); the program's own functions, constructors, setters
     and routines held in variables (what they keep is called by the
     program, from a routine that is itself guarded); a container's
     push_back, append, insert and the like, which keep it for the program;
     Qt's containers' removeIf and erase_if, which call it at once; the two
     C libraries' callbacks named in C_CALLBACK_TAKERS (no Qt code around
     them); a slot named in a disconnect, which takes it off a signal. The
     message handler the logging layer installs (qInstallMessageHandler)
     lies below the guard, which logs through it: its whole body must be
     one try { } catch (...) { }. Wrappers that only pass a routine on (std::move, std::function,
     std::bind, casts) are seen through; a macro is not (what its body does
     with a routine is judged where the macro is defined), so a routine
     handed to one must be guarded.

  2. Every routine of the program that Qt calls by itself: each member of a
     class derived from a Qt class (directly, through the program's own
     classes or an alias; classes inside function bodies too) whose name is
     that of a virtual function of one of its Qt bases (read from Qt's
     headers: event handlers, eventFilter, paint, notify, translate,
     readData, sizeHint, ...; a Qt base whose header is not found fails),
     whether it says override or not; every slot (slots:, Q_SLOT) and
     Q_INVOKABLE, and every Q_PROPERTY accessor,
     which Qt may call by name. Its body must be one guarded run
     (ui::guarded / ui::guardedOr), or do nothing Qt's own base routine does
     not (empty, a constant, or only calls of the Qt base's routine).
     Destructors are not routines of this kind (they end the program if they
     throw, guard or not).

Left out: the guard itself (platform/ui/Guard.cpp) and the application
object's notify, the last net under them all (it catches everything itself
and only logs).

Prints how many routines and handings it judged; fails naming each one
unguarded, with its file and line and what to do. With VELMORA_CHECK_TRACE
set it also lists every routine handed over and what it was handed to."""
import os
import re
import sys

TRACE = []  # every routine handed over: (file, line, what, verdict, callee)
LEFT_OUT_FILES = {"src/platform/ui/Guard.cpp"}
# Qualified names (class::function) whose bodies are judged by hand.
NETS = {"Application::notify": "the last net: catches everything and only logs"}

GUARD_CALLS = {"guard", "guarded", "guardedOr"}
# C libraries' callbacks: no Qt code around them; what they call back
# handles its own failures (a collation compares, a zip source reads).
C_CALLBACK_TAKERS = {"sqlite3_create_collation", "zip_source_function_create"}
# Installers of a routine that the logging layer, below the guard, hands to Qt:
# the routine catches everything itself (body_catches_everything).
HANDLER_INSTALLERS = {"qInstallMessageHandler"}
# Seen through: they only pass a routine on to whatever takes their result.
TRANSPARENT = {"std::move", "std::forward", "std::function", "std::bind", "std::bind_front", "std::ref",
               "std::cref", "static_cast", "const_cast", "reinterpret_cast", "dynamic_cast", "std::as_const"}
# Qt's own that call a routine at once, never later and never from an event.
QT_AT_ONCE = {"removeIf", "erase_if"}
# A container's members that keep a routine for the program, which calls it
# itself later (from a routine of its own).
KEEPING = {"push_back", "push_front", "append", "prepend", "insert", "emplace", "emplace_back", "emplace_front",
           "assign"}
# Where these take their routine, only ui::guard(...), Qt's own members and
# signals are accepted.
ROUTINE_TAKERS = {"connect", "singleShot", "callOnTimeout", "invokeMethod"}
# Building a project object through one of these builds the template's type.
MAKERS = {"make_unique", "make_shared", "emplace", "emplace_back", "emplace_front", "make_optional"}
KEYWORDS = {"if", "while", "for", "switch", "catch", "return", "sizeof", "alignof", "decltype", "noexcept",
            "static_assert", "throw", "new", "delete", "case", "else", "do", "typeid", "co_return", "co_await",
            "co_yield", "operator", "alignas", "const", "constexpr", "static", "inline", "virtual", "explicit",
            "typename", "template", "class", "struct", "union", "enum", "using", "namespace", "public",
            "private", "protected", "friend", "mutable", "volatile", "auto", "void", "bool", "int", "char",
            "double", "float", "long", "short", "unsigned", "signed", "emit", "goto", "default", "this",
            "nullptr", "true", "false", "and", "or", "not", "thread_local", "extern", "register", "final",
            "override"}
CONTROL = {"if", "while", "for", "switch", "catch", "sizeof", "alignof", "decltype", "noexcept", "static_assert",
           "typeid", "alignas", "return", "throw", "case", "co_return", "co_yield", "co_await", "else", "do", "delete"}


# --- tokens -----------------------------------------------------------------

class Tok:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind, self.text, self.line = kind, text, line

    def __repr__(self):
        return f"{self.kind}:{self.text}@{self.line}"


PUNCT3 = ("->*", "...", "<=>")
PUNCT2 = ("::", "->", ".*", "++", "--", "&&", "||", "==", "!=", "<=", "+=", "-=", "*=", "/=", "%=", "&=",
          "|=", "^=", "<<")
IDENT = re.compile(r"[A-Za-z_]\w*")
NUMBER = re.compile(r"\.?[0-9](?:[eEpP][+-]|['\w.])*")


def tokenize(text, macros=None):
    """C++ tokens. Comments go; a line continuation joins its lines; a
    directive is dropped, but for a #define, whose body's tokens go to
    `macros` (one list each), to be judged as code of their own (a macro
    hides nothing from the check). `>` is never joined, so that template
    brackets close one by one."""
    toks = []
    out = toks
    i, n, line = 0, len(text), 1
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\\" and i + 1 < n and text[i + 1] == "\n":
            i += 2
            line += 1
            continue
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            out = toks
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    line += 1
                    i += 1
                i += 1
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
            continue
        if c == "#" and at_line_start:
            m = re.compile(r"#\s*(\w*)").match(text, i)
            word = m.group(1)
            if word == "define":
                # Skip "#define NAME" or "#define NAME(params)"; the body
                # is read on as tokens.
                m2 = re.compile(r"#\s*define\s+\w+(\([^)]*\))?").match(text, i)
                i = m2.end()
                at_line_start = False
                out = []
                if macros is not None:
                    macros.append(out)
                continue
            # Any other directive: to its end (continuations included).
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    line += 1
                    i += 1
                i += 1
            continue
        at_line_start = False
        m = re.compile(r'(?:u8|u|U|L)?R"([^(\s]*)\(').match(text, i)
        if m:
            end = text.find(")" + m.group(1) + '"', m.end())
            end = n if end < 0 else end + len(m.group(1)) + 2
            out.append(Tok("str", text[m.end():end - len(m.group(1)) - 2], line))
            line += text.count("\n", i, end)
            i = end
            continue
        m = re.compile(r"(?:u8|u|U|L)?(['\"])").match(text, i)
        if m:
            q = m.group(1)
            j = m.end()
            while j < n and text[j] != q and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(Tok("str" if q == '"' else "chr", text[m.end():j], line))
            i = j + 1
            continue
        m = IDENT.match(text, i)
        if m:
            out.append(Tok("id", m.group(0), line))
            i = m.end()
            continue
        m = NUMBER.match(text, i)
        if m:
            out.append(Tok("num", m.group(0), line))
            i = m.end()
            continue
        for p in PUNCT3 + PUNCT2:
            if text.startswith(p, i):
                out.append(Tok("p", p, line))
                i += len(p)
                break
        else:
            out.append(Tok("p", c, line))
            i += 1
    return toks


def match_forward(toks, i):
    """Index of the bracket that closes the one at i ((, [, {), or len."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = []
    n = len(toks)
    while i < n:
        t = toks[i].text if toks[i].kind == "p" else None
        if t in pairs:
            stack.append(pairs[t])
        elif t in (")", "]", "}"):
            while stack and stack[-1] != t:
                stack.pop()
            if stack:
                stack.pop()
            if not stack:
                return i
        i += 1
    return n


def match_angle(toks, i):
    """Index of the > that closes the < at i (brackets inside skipped)."""
    depth = 0
    n = len(toks)
    while i < n:
        t = toks[i]
        if t.kind == "p":
            if t.text == "<":
                depth += 1
            elif t.text == ">":
                depth -= 1
                if depth == 0:
                    return i
            elif t.text in "([{":
                i = match_forward(toks, i)
            elif t.text in (";", "{", "}", ")"):
                return i
        i += 1
    return n


def match_angle_back(toks, i):
    """Index of the < that opens the > at i, or -1."""
    depth = 0
    while i >= 0:
        t = toks[i]
        if t.kind == "p":
            if t.text == ">":
                depth += 1
            elif t.text == "<":
                depth -= 1
                if depth == 0:
                    return i
            elif t.text in (")", "]"):
                i = match_back(toks, i)
            elif t.text in (";", "{", "}", "("):
                return -1
        i -= 1
    return -1


def match_back(toks, i):
    pairs = {")": "(", "]": "[", "}": "{"}
    stack = []
    while i >= 0:
        t = toks[i].text if toks[i].kind == "p" else None
        if t in pairs:
            stack.append(pairs[t])
        elif t in ("(", "[", "{"):
            if stack and stack[-1] == t:
                stack.pop()
            if not stack:
                return i
        i -= 1
    return -1


def is_p(tok, text):
    return tok is not None and tok.kind == "p" and tok.text == text


def qualified_back(toks, j):
    """The qualified name ending at token j (an identifier, or a template's
    closing >): (start index, name without template arguments)."""
    parts = []
    k = j
    while k >= 0:
        if toks[k].kind == "p" and toks[k].text == ">":
            o = match_angle_back(toks, k)
            if o <= 0 or toks[o - 1].kind != "id":
                break
            k = o - 1
        if toks[k].kind != "id":
            break
        parts.append(toks[k].text)
        if k >= 2 and is_p(toks[k - 1], "::") and (toks[k - 2].kind == "id" or is_p(toks[k - 2], ">")):
            k -= 2
            continue
        if k >= 1 and is_p(toks[k - 1], "::"):
            k -= 1
        break
    if not parts:
        return j, ""
    return k, "::".join(reversed(parts))


def qualified_name_forward(toks, i):
    """The qualified name starting at token i: (index past it, name without
    template arguments)."""
    parts = []
    n = len(toks)
    while i < n and toks[i].kind == "id":
        parts.append(toks[i].text)
        i += 1
        if i < n and is_p(toks[i], "<"):
            i = match_angle(toks, i) + 1
        if i + 1 < n and is_p(toks[i], "::") and toks[i + 1].kind == "id":
            i += 1
            continue
        break
    return i, "::".join(parts)


def function_name(toks, params_at):
    """The name of the function whose parameters open at params_at:
    A::B::f, or A::operator= for an operator."""
    k = params_at - 1
    # operator()(...): skip the operator's own brackets.
    if k >= 1 and is_p(toks[k], ")") and is_p(toks[k - 1], "(") and k >= 2 and toks[k - 2].text == "operator":
        k -= 2
    j = k
    while j >= 0 and j >= params_at - 6 and not (toks[j].kind == "id" and toks[j].text == "operator"):
        j -= 1
    if j >= 0 and toks[j].kind == "id" and toks[j].text == "operator" and j >= params_at - 6:
        symbol = "".join(t.text for t in toks[j + 1:params_at])
        if j >= 2 and is_p(toks[j - 1], "::"):
            _, owner = qualified_back(toks, j - 2)
            return owner + "::operator" + symbol
        return "operator" + symbol
    _, qname = qualified_back(toks, params_at - 1)
    return qname


# --- the program's structure -----------------------------------------------

class Klass:
    def __init__(self, name, bases, rel, line):
        self.name, self.bases, self.rel, self.line = name, bases, rel, line
        self.members = {}  # name -> section ("slots", "signals", "", ...)
        self.invokable = set()
        self.member_types = {}  # data member's name -> its type's name


class Function:
    def __init__(self, rel, line, qname, klass, name, params_at, body_start, body_end, toks):
        self.rel, self.line, self.qname, self.klass, self.name = rel, line, qname, klass, name
        self.params_at = params_at
        self.body = (body_start, body_end)
        self.toks = toks


class Program:
    def __init__(self):
        self.classes = {}        # short name -> [Klass]
        self.functions = []      # Function (definitions with bodies)
        self.declared = set()    # every function name the program declares
        self.namespaces = {"velmora"}
        self.types = set()
        self.free_functions = {}  # name -> [Function]
        self.member_types = {}    # data member's name -> its type's name
        self.aliases = {}         # using Name = Type / typedef Type Name: Name -> Type

    def resolve(self, name):
        """The class a base's name stands for, through aliases."""
        seen = set()
        while name in self.aliases and name not in seen:
            seen.add(name)
            name = self.aliases[name]
        return name


def parse_structure(rel, toks, program, file_functions):
    """Namespaces, classes (bases, members by section, invokables) and every
    function definition with its body."""
    n = len(toks)

    def skip_template(i):
        if i < n and is_p(toks[i], "<"):
            return match_angle(toks, i) + 1
        return i

    def scope(i, end, klass):
        section = ""
        invokable_next = False
        while i < end:
            t = toks[i]
            if t.kind == "p" and t.text in (";", "}"):
                i += 1
                continue
            if t.kind == "id" and t.text == "namespace":
                j = i + 1
                names = []
                while j < end and (toks[j].kind == "id" or is_p(toks[j], "::")):
                    if toks[j].kind == "id":
                        names.append(toks[j].text)
                    j += 1
                program.namespaces.update(names)
                if j < end and is_p(toks[j], "{"):
                    close = match_forward(toks, j)
                    scope(j + 1, close, None)
                    i = close + 1
                else:
                    while j < end and not is_p(toks[j], ";"):
                        j += 1
                    i = j + 1
                continue
            if t.kind == "id" and t.text == "extern" and i + 1 < end and toks[i + 1].kind == "str":
                if i + 2 < end and is_p(toks[i + 2], "{"):
                    close = match_forward(toks, i + 2)
                    scope(i + 3, close, None)
                    i = close + 1
                else:
                    i += 2
                continue
            if t.kind == "id" and t.text == "template":
                i = skip_template(i + 1)
                continue
            if t.kind == "id" and t.text in ("using", "typedef"):
                # using Base = QWidget; typedef QWidget Base;
                j = i + 1
                while j < end and not is_p(toks[j], ";"):
                    j += 1
                words = toks[i + 1:j]
                if t.text == "using" and len(words) >= 3 and words[0].kind == "id" and is_p(words[1], "="):
                    _, target = qualified_name_forward(words, 2)
                    if target:
                        program.aliases[words[0].text] = target.split("::")[-1]
                elif t.text == "typedef" and len(words) >= 2 and words[-1].kind == "id":
                    _, target = qualified_name_forward(words, 0)
                    if target:
                        program.aliases[words[-1].text] = target.split("::")[-1]
                i = j + 1
                continue
            if klass is not None and t.kind == "id" and t.text in ("public", "protected", "private", "signals",
                                                                    "slots", "Q_SIGNALS", "Q_SLOTS"):
                j = i
                words = []
                while j < end and toks[j].kind == "id":
                    words.append(toks[j].text)
                    j += 1
                if j < end and is_p(toks[j], ":"):
                    section = ("signals" if words[-1] in ("signals", "Q_SIGNALS") else
                               "slots" if words[-1] in ("slots", "Q_SLOTS") else "")
                    i = j + 1
                    continue
            if t.kind == "id" and t.text in ("Q_INVOKABLE", "Q_SCRIPTABLE", "Q_SLOT"):
                invokable_next = True
                i += 1
                continue
            if t.kind == "id" and t.text == "Q_PROPERTY" and i + 1 < end and is_p(toks[i + 1], "("):
                close = match_forward(toks, i + 1)
                words = [x.text for x in toks[i + 2:close] if x.kind == "id"]
                for k, w in enumerate(words[:-1]):
                    if w in ("READ", "WRITE", "RESET", "BINDABLE") and klass is not None:
                        klass.invokable.add(words[k + 1])
                i = close + 1
                continue
            if t.kind == "id" and re.match(r"^[A-Z][A-Z0-9_]+$", t.text):
                # A macro at scope level (Q_OBJECT, Q_DISABLE_COPY(X)).
                i += 1
                if i < end and is_p(toks[i], "("):
                    i = match_forward(toks, i) + 1
                continue
            if t.kind == "id" and t.text == "enum":
                j = i + 1
                while j < end and not (toks[j].kind == "p" and toks[j].text in ("{", ";")):
                    j += 1
                if j < end and is_p(toks[j], "{"):
                    j = match_forward(toks, j)
                i = j + 1
                continue
            if t.kind == "id" and t.text in ("class", "struct", "union"):
                close = class_at(i, end)
                if close is not None:
                    i = close + 1
                    continue
                # An elaborated type in a declaration (struct tm t;): a
                # declaration like any other.
            i = declaration(i, end, klass, section, invokable_next)
            invokable_next = False
        return i

    def class_at(i, end):
        """The class whose head starts at i (class, struct or union), its
        body read as a scope of its own: the index of its closing brace, or
        None for an elaborated type in a declaration (struct tm t;)."""
        t = toks[i]
        j = i + 1
        while j < end and is_p(toks[j], "["):
            j = match_forward(toks, j) + 1  # an attribute
        name = ""
        if j < end and toks[j].kind == "id":
            while j + 2 < end and is_p(toks[j + 1], "::") and toks[j + 2].kind == "id":
                j += 2
            name = toks[j].text
            j += 1
            j = skip_template(j)
            if j < end and toks[j].kind == "id" and toks[j].text == "final":
                j += 1
        bases = []
        if j < end and is_p(toks[j], ":"):
            k = j + 1
            while k < end and not (toks[k].kind == "p" and toks[k].text in ("{", ";")):
                if toks[k].kind == "id" and toks[k].text not in ("public", "protected", "private", "virtual"):
                    while k + 2 < end and is_p(toks[k + 1], "::") and toks[k + 2].kind == "id":
                        k += 2
                    bases.append(toks[k].text)
                    k += 1
                    if k < end and is_p(toks[k], "<"):
                        k = match_angle(toks, k) + 1
                    continue
                k += 1
            j = k
        if not (j < end and is_p(toks[j], "{")):
            return None
        close = match_forward(toks, j)
        k = Klass(name, bases, rel, t.line)
        if name:
            program.classes.setdefault(name, []).append(k)
            program.types.add(name)
        scope(j + 1, close, k)
        return close

    def local_classes(start, end):
        """Classes defined inside a function's body (a small event filter)."""
        k = start + 1
        while k < end:
            x = toks[k]
            if x.kind == "id" and x.text in ("class", "struct") and not (k > 0 and toks[k - 1].text == "enum"):
                close = class_at(k, end)
                if close is not None:
                    k = close + 1
                    continue
            k += 1

    def declaration(i, end, klass, section, invokable):
        """A declaration at namespace or class scope, from i to its ; or the
        end of its body. Records functions."""
        j = i
        name_at = -1
        after_params = -1
        assigned = False
        while j < end:
            t = toks[j]
            if t.kind == "id" and t.text == "operator" and name_at < 0 and not assigned:
                # operator=(...), operator()(...), operator const T&(): the
                # parameters are the first ( after the operator's own.
                k = j + 1
                if k + 1 < end and is_p(toks[k], "(") and is_p(toks[k + 1], ")"):
                    k += 2
                while k < end and not is_p(toks[k], "("):
                    k += 1
                if k < end:
                    name_at = k
                    after_params = match_forward(toks, k) + 1
                    j = after_params
                    continue
            if t.kind == "p":
                if t.text == ";":
                    break
                if t.text == "=" and name_at < 0:
                    assigned = True
                if t.text == "<" and not assigned and name_at < 0 and j > i and toks[j - 1].kind == "id":
                    j = match_angle(toks, j) + 1
                    continue
                if t.text == "(":
                    close = match_forward(toks, j)
                    if name_at < 0 and not assigned and j > i and (toks[j - 1].kind == "id" or
                                                                   toks[j - 1].text in (")", ">", "]")):
                        name_at = j
                        after_params = close + 1
                    j = close + 1
                    continue
                if t.text == "[":
                    j = match_forward(toks, j) + 1
                    continue
                if t.text == "{":
                    if name_at >= 0 and not assigned:
                        body_end = match_forward(toks, j)
                        record_function(name_at, j, body_end, klass)
                        local_classes(j, body_end)
                        if klass is not None:
                            record_member(name_at, klass, section, invokable)
                        return body_end + 1
                    j = match_forward(toks, j) + 1
                    continue
                if t.text == ":" and name_at >= 0 and j >= after_params and not assigned:
                    # A constructor's initialisers: name(...) or name{...},
                    # then the body.
                    k = j + 1
                    while k < end:
                        while k < end and (toks[k].kind == "id" or is_p(toks[k], "::")):
                            k += 1
                        if k < end and is_p(toks[k], "<"):
                            k = match_angle(toks, k) + 1
                        if k < end and toks[k].kind == "p" and toks[k].text in ("(", "{"):
                            k = match_forward(toks, k) + 1
                        if k < end and is_p(toks[k], "..."):
                            k += 1
                        if k < end and is_p(toks[k], ","):
                            k += 1
                            continue
                        break
                    if k < end and is_p(toks[k], "{"):
                        body_end = match_forward(toks, k)
                        record_function(name_at, k, body_end, klass)
                        local_classes(k, body_end)
                        if klass is not None:
                            record_member(name_at, klass, section, invokable)
                        return body_end + 1
                    j = k
                    continue
            j += 1
        if name_at < 0 and klass is not None:
            # A data member: its name and its type's name.
            words = toks[i:j]
            stop = next((k for k, w in enumerate(words) if w.kind == "p" and w.text in ("=", "{", "[", ":")),
                        len(words))
            names = [w for w in words[:stop] if w.kind == "id" and w.text not in KEYWORDS]
            if len(names) >= 2:
                first = next(k for k, w in enumerate(words) if w.kind == "id" and w.text not in KEYWORDS)
                _, tname = qualified_name_forward(words, first)
                program.member_types[names[-1].text] = tname.split("::")[-1]
                klass.member_types[names[-1].text] = tname.split("::")[-1]
        if name_at >= 0 and not assigned:
            start, qname = qualified_back(toks, name_at - 1)
            if qname:
                program.declared.add(qname.split("::")[-1])
            if klass is not None:
                record_member(name_at, klass, section, invokable)
        return j + 1

    def record_member(name_at, klass, section, invokable):
        qname = function_name(toks, name_at)
        if not qname:
            return
        name = qname.split("::")[-1]
        klass.members[name] = section
        if invokable or section == "slots":
            klass.invokable.add(name)

    def record_function(name_at, body_start, body_end, klass):
        qname = function_name(toks, name_at)
        start, _ = qualified_back(toks, name_at - 1)
        if not qname:
            return
        if start > 0 and is_p(toks[start - 1], "~"):
            qname = "~" + qname
        parts = qname.split("::")
        name = parts[-1]
        owner = klass.name if klass is not None else (parts[-2] if len(parts) > 1 else None)
        f = Function(rel, toks[name_at - 1].line, (owner + "::" + name) if owner else name, owner, name,
                     name_at, body_start, body_end, toks)
        program.functions.append(f)
        file_functions.append(f)
        program.declared.add(name.lstrip("~"))
        if owner is None:
            program.free_functions.setdefault(name, []).append(f)

    scope(0, n, None)


# --- Qt's virtual functions, from its headers -------------------------------

class QtHeaders:
    def __init__(self, root):
        self.root = root
        self.modules = sorted(d for d in os.listdir(root) if d.startswith("Qt") and
                              os.path.isdir(os.path.join(root, d))) if root and os.path.isdir(root) else []
        self.cache = {}

    def header_of(self, name):
        for module in self.modules:
            forward = os.path.join(self.root, module, name)
            if os.path.isfile(forward):
                with open(forward, encoding="utf-8", errors="replace") as f:
                    m = re.search(r'#include\s+"([^"]+)"', f.read())
                if m:
                    return os.path.join(self.root, module, m.group(1))
        return None

    def info(self, name):
        """(bases, virtual names) of Qt's class `name`, or None for a class
        Qt does not have."""
        if name in self.cache:
            return self.cache[name]
        self.cache[name] = None
        path = self.header_of(name)
        if not path or not os.path.isfile(path):
            return None
        with open(path, encoding="utf-8", errors="replace") as f:
            toks = tokenize(f.read())
        for i, t in enumerate(toks):
            if t.kind == "id" and t.text in ("class", "struct") and i + 1 < len(toks):
                j = i + 1
                while j < len(toks) and toks[j].kind == "id" and re.match(r"^Q_\w+_EXPORT$|^Q_DECL_\w+$",
                                                                          toks[j].text):
                    j += 1
                if not (j < len(toks) and toks[j].kind == "id" and toks[j].text == name):
                    continue
                j += 1
                if j < len(toks) and toks[j].kind == "id" and toks[j].text == "final":
                    j += 1
                bases = []
                if j < len(toks) and is_p(toks[j], ":"):
                    j += 1
                    while j < len(toks) and not (toks[j].kind == "p" and toks[j].text in ("{", ";")):
                        if toks[j].kind == "id" and toks[j].text not in ("public", "protected", "private",
                                                                          "virtual"):
                            bases.append(toks[j].text)
                            j += 1
                            if j < len(toks) and is_p(toks[j], "<"):
                                j = match_angle(toks, j) + 1
                            continue
                        j += 1
                if not (j < len(toks) and is_p(toks[j], "{")):
                    continue
                close = match_forward(toks, j)
                virtuals = set()
                k = j + 1
                while k < close:
                    x = toks[k]
                    if x.kind == "id" and x.text == "virtual":
                        m = k + 1
                        while m < close and not (toks[m].kind == "p" and toks[m].text in ("(", ";", "{")):
                            m += 1
                        if m < close and is_p(toks[m], "(") and toks[m - 1].kind == "id":
                            virtuals.add(toks[m - 1].text)
                        k = m
                        continue
                    if x.kind == "id" and x.text in ("override", "Q_DECL_OVERRIDE", "final"):
                        # name(...) const override
                        m = k - 1
                        while m > j and toks[m].kind == "id" and toks[m].text in ("const", "noexcept"):
                            m -= 1
                        if m > j and is_p(toks[m], ")"):
                            o = match_back(toks, m)
                            if o > 0 and toks[o - 1].kind == "id":
                                virtuals.add(toks[o - 1].text)
                    if x.kind == "p" and x.text == "{":
                        k = match_forward(toks, k)
                    k += 1
                self.cache[name] = ([b.split("::")[-1] for b in bases], virtuals)
                return self.cache[name]
        return None

    def virtuals_of(self, name, seen=None):
        seen = seen if seen is not None else set()
        if name in seen:
            return set()
        seen.add(name)
        info = self.info(name)
        if info is None:
            return set()
        out = set(info[1])
        for b in info[0]:
            out |= self.virtuals_of(b, seen)
        return out


# --- judging ----------------------------------------------------------------

def qt_virtuals_of_class(klass, program, qt, seen=None):
    """The names of the Qt virtual functions a class of the program may
    override: those of its Qt bases, directly or through the program's own
    classes. Empty for a class with no Qt base."""
    seen = seen if seen is not None else set()
    if id(klass) in seen:
        return set()
    seen.add(id(klass))
    out = set()
    for b in map(program.resolve, klass.bases):
        if b in program.classes:
            for k in program.classes[b]:
                out |= qt_virtuals_of_class(k, program, qt, seen)
        elif b.startswith("Q"):
            out |= qt.virtuals_of(b)
    return out


def statements(toks, start, end):
    """The top-level statements of the body between braces at start..end,
    each a (first, last) token range without its ;."""
    out = []
    i = start + 1
    s = i
    while i < end:
        t = toks[i]
        if t.kind == "p" and t.text in ("(", "[", "{"):
            i = match_forward(toks, i) + 1
            continue
        if is_p(t, ";"):
            out.append((s, i))
            s = i + 1
        i += 1
    if s < end:
        out.append((s, end))
    return out


def is_guard_name(qname):
    parts = qname.split("::")
    return parts[-1] in GUARD_CALLS and (len(parts) == 1 or parts[-2] == "ui")


def body_is_guarded(f, qt_classes):
    """One guarded run; or nothing Qt's own routine does not do: an empty
    body, a constant, calls of a Qt base's routine."""
    toks = f.toks
    start, end = f.body
    stmts = [s for s in statements(toks, start, end) if s[0] < s[1]]
    if not stmts:
        return True
    for a, b in stmts:
        words = toks[a:b]
        if words and words[0].kind == "id" and words[0].text == "return":
            words = words[1:]
        if not words:
            continue
        if all(w.kind in ("num", "str", "chr") or (w.kind == "id" and w.text in ("true", "false", "nullptr"))
               or (w.kind == "p" and w.text in ("-", "{", "}")) for w in words):
            continue  # a constant
        # A call: qualified name ( ... ) and nothing after.
        k = 0
        while k < len(words) and (words[k].kind == "id" or is_p(words[k], "::")):
            k += 1
        if k == 0 or k >= len(words) or not is_p(words[k], "("):
            return False
        if match_forward(words, k) != len(words) - 1:
            return False
        name = "".join(w.text for w in words[:k])
        if len(stmts) == 1 and is_guard_name(name) and name.split("::")[-1] != "guard":
            return True
        parts = name.split("::")
        # Qt's own routine of a base: QWidget::mouseMoveEvent(event), with
        # nothing but names and constants as arguments.
        if len(parts) >= 2 and parts[-2] in qt_classes and parts[-1] == f.name and \
                all(w.kind in ("id", "num", "str", "chr") or (w.kind == "p" and w.text in (",", "::"))
                    for w in words[k + 1:-1]):
            continue
        return False
    return True


def body_catches_everything(f):
    """The whole body is one try block whose last handler is catch (...)."""
    toks = f.toks
    start, end = f.body
    i = start + 1
    if not (i < end and toks[i].kind == "id" and toks[i].text == "try" and is_p(toks[i + 1], "{")):
        return False
    i = match_forward(toks, i + 1) + 1
    last_catches_all = False
    while i < end and toks[i].kind == "id" and toks[i].text == "catch" and is_p(toks[i + 1], "("):
        close = match_forward(toks, i + 1)
        last_catches_all = [x.text for x in toks[i + 2:close]] == ["..."]
        if not is_p(toks[close + 1], "{"):
            return False
        i = match_forward(toks, close + 1) + 1
    return last_catches_all and i == end


class Callee:
    """What a bracket calls: kind is guard, transparent, allowed (std, the
    program's, Qt's at-once), or other (Qt or anyone else)."""

    def __init__(self, kind, name, member=False):
        self.kind, self.name, self.member = kind, name, member


def classify(qname, member, program):
    parts = qname.split("::")
    last = parts[-1]
    if is_guard_name(qname):
        return Callee("guard", qname)
    if qname in TRANSPARENT or (parts[0] == "std" and last in ("move", "forward", "function", "bind", "ref",
                                                               "cref", "bind_front", "as_const")):
        return Callee("transparent", qname)
    if qname in C_CALLBACK_TAKERS:
        return Callee("allowed", qname)
    if last in QT_AT_ONCE or (member and last in KEEPING):
        return Callee("allowed", qname, member)
    if parts[0] == "std" and len(parts) > 1:
        return Callee("allowed", qname)
    if len(parts) > 1 and (parts[0] in program.namespaces or parts[0] in program.types) and \
            not parts[0].startswith("Q"):
        return Callee("allowed", qname)
    if len(parts) > 1 and parts[-2] in program.types:
        return Callee("allowed", qname)
    if len(parts) == 1 and (last in program.declared or last in program.types) and last not in ROUTINE_TAKERS:
        return Callee("allowed", qname, member)
    return Callee("other", qname, member)


def callee_before(toks, i, program):
    """What the bracket at i ( ( or { ) calls, or None for a bracket that
    calls nothing (grouping, a condition, a lambda's parameters, a body)."""
    if i == 0:
        return None
    p = toks[i - 1]
    if p.kind == "p" and p.text == "]":
        return None  # a lambda's parameters (or a call through a subscript)
    if p.kind == "p" and p.text == ")":
        return Callee("other", "(the result of a call)") if toks[i].text == "(" else None
    if p.kind == "p" and p.text == ">":
        o = match_angle_back(toks, i - 1)
        if o <= 0 or toks[o - 1].kind != "id":
            return None
        start, qname = qualified_back(toks, i - 1)
        last = qname.split("::")[-1]
        if last in ("static_cast", "const_cast", "reinterpret_cast", "dynamic_cast"):
            return Callee("transparent", last)
        if last in MAKERS:
            # make_unique<T>(...) builds a T.
            inner = [t for t in toks[o + 1:i - 1] if t.kind == "id"]
            if inner:
                _, tname = qualified_back(toks, i - 2)
                return classify(tname or inner[-1].text, False, program)
        return with_context(toks, start, qname, program)
    if p.kind != "id":
        return None
    if p.text in CONTROL or (p.text in KEYWORDS and p.text not in ("this",)):
        return None
    start, qname = qualified_back(toks, i - 1)
    return with_context(toks, start, qname, program)


def with_context(toks, start, qname, program):
    before = toks[start - 1] if start > 0 else None
    if before is not None and before.kind == "p" and before.text in (".", "->"):
        return classify(qname, True, program)
    if before is not None and before.kind == "id" and before.text == "new":
        return classify(qname, False, program)
    if before is not None and ((before.kind == "id" and before.text not in KEYWORDS) or
                               (before.kind == "p" and before.text in (">", "*", "&", "&&"))) and \
            "::" not in qname:
        # Type variable(...): the type's constructor.
        _, tname = qualified_back(toks, start - 1) if before.kind == "id" or before.text == ">" else \
            qualified_back(toks, start - 2)
        if tname:
            return classify(tname, False, program)
    return classify(qname, False, program)


def argument_ranges(toks, open_at, close_at):
    out = []
    s = open_at + 1
    i = s
    while i < close_at:
        t = toks[i]
        if t.kind == "p" and t.text in ("(", "[", "{"):
            i = match_forward(toks, i) + 1
            continue
        if is_p(t, "<") and i > 0 and toks[i - 1].kind == "id" and toks[i - 1].text not in KEYWORDS:
            a = match_angle(toks, i)
            if a < close_at and is_p(toks[a], ">"):
                i = a + 1
                continue
        if is_p(t, ","):
            out.append((s, i))
            s = i + 1
        i += 1
    if s < close_at:
        out.append((s, close_at))
    return out


def lambda_at(toks, i):
    """Whether the [ at i opens a lambda: what comes before cannot end an
    expression, and ] is followed by (, {, mutable, -> or a template."""
    if not is_p(toks[i], "["):
        return False
    if i + 1 < len(toks) and is_p(toks[i + 1], "["):
        return False  # an attribute
    prev = toks[i - 1] if i > 0 else None
    if prev is not None and (prev.kind in ("id", "num", "str", "chr") and prev.text not in KEYWORDS
                             or (prev.kind == "p" and prev.text in (")", "]", ">"))):
        if not (prev.kind == "id" and prev.text in ("return", "co_return", "throw")):
            return False
    close = match_forward(toks, i)
    nxt = toks[close + 1] if close + 1 < len(toks) else None
    return nxt is not None and ((nxt.kind == "p" and nxt.text in ("(", "{", "->", "<")) or
                                (nxt.kind == "id" and nxt.text in ("mutable", "constexpr", "noexcept")))


def check_file(rel, toks, file_functions, program, qt, faults, counts):
    n = len(toks)
    # The routines a file's functions hold in variables and parameters:
    # name -> list of (first, last) token ranges where the name means one.
    callable_names = {}

    def note_callable(name, where):
        callable_names.setdefault(name, []).append(where)

    template_types = set()
    for i, t in enumerate(toks):
        if t.kind == "id" and t.text == "template" and i + 1 < n and is_p(toks[i + 1], "<"):
            close = match_angle(toks, i + 1)
            for k in range(i + 2, close):
                if toks[k].kind == "id" and toks[k].text in ("class", "typename") and k + 1 < close and \
                        toks[k + 1].kind == "id":
                    template_types.add(toks[k + 1].text)
    scopes = [(f.params_at, f.body[1]) for f in file_functions]

    def scope_of(i):
        """The range of the innermost function (parameters and body) that
        holds token i; the whole file outside any."""
        best = (0, n)
        for a, b in scopes:
            if a <= i <= b and b - a < best[1] - best[0]:
                best = (a, b)
        return best

    for i, t in enumerate(toks):
        if t.kind != "id" or i + 1 >= n:
            continue
        nxt = toks[i + 1]
        # auto name = [ ... ] / auto name = &X::f
        if t.text == "auto" and i + 3 < n and toks[i + 1].kind == "id" and is_p(toks[i + 2], "="):
            v = toks[i + 3]
            if is_p(v, "[") or (is_p(v, "&") and i + 5 < n and is_p(toks[i + 5], "::")):
                note_callable(toks[i + 1].text, scope_of(i))
        # std::function<...> name, F name, F&& name
        if t.text == "function" and i >= 2 and is_p(toks[i - 1], "::") and toks[i - 2].text == "std" and \
                is_p(nxt, "<"):
            close = match_angle(toks, i + 1)
            k = close + 1
            while k < n and toks[k].kind == "p" and toks[k].text in ("&", "&&", "*"):
                k += 1
            if k < n and toks[k].kind == "id" and toks[k].text not in KEYWORDS:
                note_callable(toks[k].text, scope_of(k))
        if t.text in template_types:
            k = i + 1
            while k < n and toks[k].kind == "p" and toks[k].text in ("&", "&&", "*"):
                k += 1
            if k < n and toks[k].kind == "id" and toks[k].text not in KEYWORDS and k + 1 < n and \
                    toks[k + 1].kind == "p" and toks[k + 1].text in (",", ")", "=", ";", "{"):
                # A value of a template's type is a routine where it is called.
                a, b = scope_of(k)
                name = toks[k].text
                if any(toks[m].text == name and is_p(toks[m + 1], "(") for m in range(a, min(b, n - 1))):
                    note_callable(name, (a, b))

    def is_callable_name(name, i):
        return any(a <= i <= b for a, b in callable_names.get(name, []))

    def declared_locally(name, i):
        """Whether a variable or parameter of that name is declared before
        token i in the function that holds it."""
        a, _ = scope_of(i)
        for k in range(a, i):
            if toks[k].kind != "id" or toks[k].text != name or k == 0 or k + 1 >= n:
                continue
            before, after = toks[k - 1], toks[k + 1]
            if ((before.kind == "id" and before.text not in CONTROL) or
                    (before.kind == "p" and before.text in ("*", "&", "&&", ">"))) and \
                    after.kind == "p" and after.text in ("=", ";", "(", "{", ",", ")", "[", ":"):
                return True
        return False

    def adjusted(callee, i):
        """A call of a routine the file holds in a variable is the program's;
        a data member built in place is built by its type."""
        if callee is None or callee.kind != "other" or "::" in callee.name:
            return callee
        if is_callable_name(callee.name, i):
            return Callee("allowed", callee.name, callee.member)
        if not callee.member and callee.name in program.member_types:
            # The class of the function the call stands in says which type.
            holders = [f for f in file_functions if f.params_at <= i <= f.body[1]]
            holder = min(holders, key=lambda f: f.body[1] - f.params_at) if holders else None
            for k in program.classes.get(holder.klass if holder else None, []):
                if callee.name in k.member_types:
                    return classify(k.member_types[callee.name], False, program)
            return classify(program.member_types[callee.name], False, program)
        return callee

    # The stack of open brackets: (index, Callee or None, is_barrier).
    stack = []
    # Routines already told as a connect's (or singleShot's, ...).
    reported = []
    body_starts = {f.body[0] for f in file_functions}
    lambda_bodies = set()

    def enclosing_call(depth_from):
        """The innermost bracket below the top that calls something, seen
        through the transparent ones; None at a body or with none."""
        for k in range(depth_from, -1, -1):
            idx, callee, barrier = stack[k]
            if barrier:
                return None
            if callee is None:
                continue
            if callee.kind == "transparent":
                continue
            return idx, callee
        return None

    def judge_handing(i, what):
        if any(a <= i < b for a, b in reported):
            return
        found = enclosing_call(len(stack) - 1)
        if found is None:
            return
        _, callee = found
        counts["handed"] += 1
        TRACE.append((rel, toks[i].line, what, callee.kind, callee.name))
        if callee.kind in ("guard", "allowed"):
            return
        faults.append(f"{rel}:{toks[i].line}: {what} handed to {callee.name}() unguarded: hand it as "
                      f"ui::guard(<category>, \"<what>\", ...)")

    def whole_argument(i, j):
        """Whether tokens i..j-1 make a whole argument of the innermost call."""
        if not stack:
            return False
        idx, callee, barrier = stack[-1]
        if barrier or callee is None:
            return False
        before = toks[i - 1]
        after = toks[j] if j < n else None
        return (before.kind == "p" and before.text in ("(", ",", "{")) and \
            (after is not None and after.kind == "p" and after.text in (")", ",", "}"))


    def program_routine(owner, member, program_):
        klasses = program_.classes.get(owner)
        if not klasses:
            return False
        for k in klasses:
            section = k.members.get(member)
            if section is None:
                continue
            return section != "signals"
        return False

    def in_disconnect():
        """Whether the innermost call is a disconnect: a slot named there is
        taken off a signal, not handed to Qt."""
        found = enclosing_call(len(stack) - 1)
        return found is not None and found[1].name.split("::")[-1] == "disconnect"

    def judge_free_function(i, name):
        found = enclosing_call(len(stack) - 1)
        if found is None:
            return
        _, callee = found
        counts["handed"] += 1
        if callee.kind in ("guard", "allowed"):
            return
        if callee.name.split("::")[-1] in HANDLER_INSTALLERS:
            # The logging layer lies below the guard (which logs through
            # it): a message handler catches everything itself, its whole
            # body one try { } catch (...) { }.
            if all(body_catches_everything(f) for f in program.free_functions[name]):
                return
            faults.append(f"{rel}:{toks[i].line}: the function {name} handed to {callee.name}() may let an "
                          f"exception out: its whole body must be one try {{ ... }} catch (...) {{ ... }}")
            return
        if all(body_is_guarded(f, set()) for f in program.free_functions[name]):
            return
        faults.append(f"{rel}:{toks[i].line}: the function {name} handed to {callee.name}() runs unguarded: "
                      f"its body must be one ui::guarded(...) run")

    def routine_taker(i, callee):
        last = callee.name.split("::")[-1]
        if last not in ROUTINE_TAKERS:
            return
        close = match_forward(toks, i)
        args = argument_ranges(toks, i, close)
        while args and toks[args[-1][0]].kind == "id" and toks[args[-1][0]].text == "Qt":
            args = args[:-1]
        if not args:
            return
        if last == "connect":
            if len(args) < 3:
                return
            routine = args[-1]
        elif last == "invokeMethod":
            if len(args) < 2:
                return
            routine = args[1]
            if toks[routine[0]].kind == "str" and routine[1] - routine[0] == 1:
                name = toks[routine[0]].text.split("(")[0]
                if name in program.declared:
                    faults.append(f"{rel}:{toks[i].line}: invokeMethod names the routine {name} for Qt to "
                                  f"call by name: hand it ui::guard(...) instead")
                return
        else:
            routine = args[-1]
        counts["routine"] += 1
        a, b = routine
        first = toks[a]
        if first.kind == "id":
            k = a
            while k + 2 < b and is_p(toks[k + 1], "::") and toks[k + 2].kind == "id":
                k += 2
            name = "::".join(x.text for x in toks[a:k + 1] if x.kind == "id")
            if k + 1 < b and is_p(toks[k + 1], "(") and match_forward(toks, k + 1) == b - 1 and \
                    is_guard_name(name) and name.split("::")[-1] == "guard":
                return
        if is_p(first, "&") and b - a >= 4:
            parts = [x.text for x in toks[a + 1:b] if x.kind == "id"]
            if all(x.kind == "id" or is_p(x, "::") for x in toks[a + 1:b]) and len(parts) >= 2:
                if not program_routine(parts[-2], parts[-1], program):
                    return  # Qt's own member, or a signal
        if first.kind == "id" and first.text == "SLOT":
            return  # told as SLOT(...)
        reported.append((a, b))
        text = " ".join(x.text for x in toks[a:b])[:60]
        faults.append(f"{rel}:{toks[i].line}: {last}() is handed a routine that is not ui::guard(...): {text}")

    i = 0
    while i < n:
        t = toks[i]
        if t.kind == "p" and t.text in ("(", "{", "["):
            if t.text == "[" and lambda_at(toks, i):
                judge_handing(i, "a lambda")
                counts["lambdas"] += 1
                close = match_forward(toks, i)
                # Find the lambda's body and mark it a barrier.
                k = close + 1
                if k < n and is_p(toks[k], "<"):
                    k = match_angle(toks, k) + 1
                if k < n and is_p(toks[k], "("):
                    k = match_forward(toks, k) + 1
                while k < n and not (toks[k].kind == "p" and toks[k].text in ("{", ";", ")")):
                    k += 1
                if k < n and is_p(toks[k], "{"):
                    lambda_bodies.add(k)
                stack.append((i, None, False))
                i += 1
                continue
            if t.text == "{":
                barrier = i in body_starts or i in lambda_bodies
                callee = None
                if not barrier and i > 0 and (toks[i - 1].kind == "id" or is_p(toks[i - 1], ">")) and \
                        toks[i - 1].text not in KEYWORDS:
                    callee = adjusted(callee_before(toks, i, program), i)
                # A block inside a body is a barrier too: what is handed
                # in it is handed by its statements.
                if callee is None and not barrier and i > 0 and toks[i - 1].kind == "p" and \
                        toks[i - 1].text in (")", ";", "{", "}", ":") or (i > 0 and toks[i - 1].kind == "id" and
                                                                          toks[i - 1].text in ("else", "do",
                                                                                               "try")):
                    barrier = True
                stack.append((i, callee, barrier))
                i += 1
                continue
            if t.text == "(":
                callee = adjusted(callee_before(toks, i, program), i)
                stack.append((i, callee, False))
                if callee is not None and callee.kind == "other":
                    routine_taker(i, callee)
                i += 1
                continue
            stack.append((i, None, False))
            i += 1
            continue
        if t.kind == "p" and t.text in (")", "}", "]"):
            if stack:
                stack.pop()
            i += 1
            continue
        # &Class::member handed over.
        if is_p(t, "&") and i + 3 < n and toks[i + 1].kind == "id":
            j = i + 1
            while j + 2 < n and is_p(toks[j + 1], "::") and toks[j + 2].kind == "id":
                j += 2
            if j > i + 1 and whole_argument(i, j + 1):
                parts = [x.text for x in toks[i + 1:j + 1] if x.kind == "id"]
                owner, member = parts[-2], parts[-1]
                if program_routine(owner, member, program):
                    judge_handing(i, f"&{owner}::{member}")
                elif owner not in program.classes and owner in program.free_functions:
                    pass
                i = j + 1
                continue
            if j == i + 1 and whole_argument(i, j + 1) and toks[j].text in program.free_functions and \
                    not declared_locally(toks[j].text, i):
                judge_free_function(i, toks[j].text)
                i = j + 1
                continue
        if t.kind == "id" and i > 0 and whole_argument(i, i + 1):
            if t.text in program.free_functions and not is_p(toks[i + 1], "(") and \
                    t.text not in program.member_types and not declared_locally(t.text, i):
                judge_free_function(i, t.text)
            elif is_callable_name(t.text, i):
                judge_handing(i, f"the routine {t.text}")
        if t.kind == "id" and t.text == "SLOT" and i + 1 < n and is_p(toks[i + 1], "(") and \
                not in_disconnect():
            faults.append(f"{rel}:{t.line}: SLOT(...) names a routine for Qt to call by name, which no "
                          f"guard can wrap: connect a ui::guard(...) instead")
        i += 1

    # The routines Qt calls by itself.
    qt_names = set()
    for f in file_functions:
        if f.klass is None:
            continue
        if f.name.startswith("~") or f.name == f.klass:
            continue
        if f.qname in NETS or any(f.qname.endswith("::" + k) or f.qname == k for k in NETS):
            continue
        klasses = program.classes.get(f.klass, [])
        reason = None
        for k in klasses:
            virtuals = qt_virtuals_of_class(k, program, qt)
            if f.name in virtuals:
                reason = "overrides Qt's virtual"
            elif f.name in k.invokable:
                reason = "Qt may call it by name (a slot, Q_INVOKABLE or a property's)"
            if reason:
                qt_names = {b for kk in klasses for b in qt_bases(kk, program, qt)}
                break
        if not reason:
            continue
        counts["called by Qt"] += 1
        if not body_is_guarded(f, qt_names):
            faults.append(f"{rel}:{f.line}: {f.qname} runs unguarded ({reason}): make its body one "
                          f"ui::guarded(...) run (ui::guardedOr for a value)")


def qt_bases(klass, program, qt, seen=None):
    """The Qt classes a class of the program derives from, all the way up."""
    seen = seen if seen is not None else set()
    out = set()
    for b in map(program.resolve, klass.bases):
        if b in seen:
            continue
        seen.add(b)
        if b in program.classes:
            for k in program.classes[b]:
                out |= qt_bases(k, program, qt, seen)
        elif b.startswith("Q"):
            out.add(b)
            info = qt.info(b)
            stack = list(info[0]) if info else []
            while stack:
                x = stack.pop()
                if x not in out:
                    out.add(x)
                    xi = qt.info(x)
                    if xi:
                        stack += xi[0]
    return out


def main():
    root = sys.argv[1]
    qt_root = sys.argv[2] if len(sys.argv) > 2 else ""
    qt = QtHeaders(qt_root)
    if not qt.modules:
        print(f"Qt's headers not found in {qt_root!r}: the check needs them to know Qt's virtual functions")
        return 1
    program = Program()
    files = []
    for folder, _, names in os.walk(os.path.join(root, "src")):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h", ".hpp", ".inl", ".cc", ".cxx")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if rel in LEFT_OUT_FILES:
                continue
            macros = []
            with open(path, encoding="utf-8") as f:
                toks = tokenize(f.read(), macros)
            file_functions = []
            parse_structure(rel, toks, program, file_functions)
            files.append((rel, toks, file_functions))
            for body in macros:
                if body:
                    files.append((rel, body, []))
    faults = []
    # A Qt base whose virtual functions are not known would let its
    # overrides pass unseen.
    for klasses in program.classes.values():
        for k in klasses:
            for b in map(program.resolve, k.bases):
                if b not in program.classes and b.startswith("Q") and qt.info(b) is None:
                    faults.append(f"{k.rel}:{k.line}: {k.name} derives from {b}, whose header was not found "
                                  f"among Qt's: its virtual functions cannot be known")
    counts = {"lambdas": 0, "handed": 0, "routine": 0, "called by Qt": 0}
    for rel, toks, file_functions in sorted(files, key=lambda x: x[0]):
        check_file(rel, toks, file_functions, program, qt, faults, counts)
    print(f"judged: {counts['handed']} routines handed over ({counts['lambdas']} lambdas among what was read), "
          f"{counts['routine']} routines of connect/singleShot/callOnTimeout/invokeMethod, "
          f"{counts['called by Qt']} routines Qt calls by itself")
    if os.environ.get("VELMORA_CHECK_TRACE"):
        for t in TRACE:
            print("  handed:", *t)
    if faults:
        print("unguarded:\n  " + "\n  ".join(sorted(set(faults), key=lambda x: (x.split(":")[0],
                                                                               int(x.split(":")[1])))))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
