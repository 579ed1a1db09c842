#!/usr/bin/env python3
"""Groups the sources of a target into unity files (cmake/Talven.cmake).

    unity_groups.py <out_dir> <prefix> <batch> <source_root> <file>...

(a file marked "!" has compile options of its own and stays alone)

Writes <out_dir>/<prefix>_<n>.cpp, each including up to <batch> of the
sources, and prints the translation units to compile, one a line: the
unity files and the sources left alone. A unity file is rewritten only
when its text changes, so an unchanged group is not compiled again.

Sources are put together only where that cannot change what they mean:
- no two in a group declare the same name at namespace scope (helpers in
  anonymous namespaces, file statics, types, aliases, the classes the test
  macros define), whatever their namespaces or signatures;
- the sources of a group have the same using-directives at namespace scope,
  so none sees a namespace's names it did not see alone;
- a source with a macro definition, a Qt object of its own, a
  preprocessor conditional or compile options of its own is compiled alone.
The files are included by their path below the source root (found through
the target's -I of the checkout), so no path of the checkout is written into
the unity files and every clone's compiler cache agrees on them.
"""
import copy
import os
import pickle
import re
import sys

TOKEN = re.compile(r"""
    (?P<id>[A-Za-z_]\w*)
  | (?P<num>\d[\w.']*)
  | (?P<op>::|->|[{}()\[\];=<>,:~&*.])
  | (?P<other>\S)
""", re.X)

KEYWORDS = {
    "const", "constexpr", "consteval", "constinit", "static", "inline", "extern", "volatile", "mutable",
    "unsigned", "signed", "int", "long", "short", "char", "bool", "double", "float", "void", "auto",
    "typename", "struct", "class", "union", "enum", "friend", "virtual", "explicit", "thread_local",
    "noexcept", "override", "final", "decltype", "return", "new", "delete", "this", "true", "false",
    "nullptr", "sizeof", "alignof", "alignas", "static_assert", "requires", "concept", "template",
    "operator", "using", "typedef", "namespace",
}


def strip(text):
    """Comments, string and character literals out; raw strings too."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == 'R' and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                i = n if end < 0 else end + len(m.group(1)) + 2
                out.append('""')
            else:
                out.append(c)
                i += 1
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            q = c
            j = i + 1
            while j < n and text[j] != q:
                if text[j] == "\\":
                    j += 1
                if text[j] == "\n":
                    break
                j += 1
            i = j + 1
            out.append('""')
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Scan:
    def __init__(self, path):
        text = open(path, encoding="utf-8", errors="replace").read()
        self.alone = None
        if re.search(r"\bQ_(OBJECT|GADGET|NAMESPACE)\b", text):
            self.alone = "a Qt object"
        lines = []
        for line in strip(text).split("\n"):
            s = line.strip()
            if s.startswith("#"):
                d = s[1:].strip()
                if d.startswith("define") or d.startswith("undef"):
                    self.alone = self.alone or "a macro"
                elif d.startswith("if") or d.startswith("el") or d.startswith("endif"):
                    self.alone = self.alone or "a conditional"
                elif not (d.startswith("include") or d.startswith("pragma")):
                    self.alone = self.alone or "a directive"
                continue
            lines.append(line)
        self.tokens = [m.group(0) for m in TOKEN.finditer("\n".join(lines))]
        self.idents = {t for t in self.tokens if t[0].isalpha() or t[0] == "_"}
        # names that begin an unanchored qualified name (a::b, not ::a::b)
        self.leads = {t for k, t in enumerate(self.tokens[:-1])
                      if self.tokens[k + 1] == "::" and (k == 0 or self.tokens[k - 1] != "::")}
        self.names = {}      # name -> how it is declared (using-declarations agree when alike)
        self.namespaces = {}  # nested namespaces opened (their names hide outer ones)
        self.includes = re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, re.M)
        self.directives = set()
        self.walk()
        del self.tokens

    def skip_block(self, i, open_, close):
        depth = 0
        while i < len(self.tokens):
            t = self.tokens[i]
            if t == open_:
                depth += 1
            elif t == close:
                depth -= 1
                if depth == 0:
                    return i + 1
            i += 1
        return i

    def declare(self, name, how="decl"):
        if name and name not in KEYWORDS:
            if self.names.get(name, how) != how:
                how = "decl"
            self.names[name] = how

    def statement(self, head, scope):
        """Records what a namespace-scope declaration (its tokens up to its
        first brace or semicolon) declares."""
        toks = list(head)
        if not toks:
            return
        if toks[0] == "template":
            # template <...>: drop the parameter list.
            depth, k = 0, 1
            while k < len(toks):
                if toks[k] == "<":
                    depth += 1
                elif toks[k] == ">":
                    depth -= 1
                    if depth == 0:
                        k += 1
                        break
                k += 1
            toks = toks[k:]
            if not toks:
                return
        if toks[0] == "using":
            if len(toks) > 1 and toks[1] == "namespace":
                self.directives.add((scope, "".join(toks[2:])))
            elif "=" in toks:
                self.declare(toks[1])
            else:
                self.declare(toks[-1], "using " + "".join(toks[1:]))
            return
        if toks[0] == "typedef":
            ids = [t for t in toks if re.match(r"[A-Za-z_]\w*$", t)]
            if ids:
                self.declare(ids[-1])
            return
        if toks[0] in ("static_assert", "extern") and len(toks) > 1 and toks[1].startswith('"'):
            return
        if toks[0] == "static_assert":
            return
        # The test macros: TEST(Suite, Name) and its kin define a class and
        # register it; INSTANTIATE_TEST_SUITE_P(Prefix, Suite, ...) defines
        # functions named after both.
        if re.match(r"[A-Z][A-Z0-9_]*$", toks[0]) and len(toks) > 1 and toks[1] == "(":
            args = []
            for t in toks[2:]:
                if t in (")",):
                    break
                if re.match(r"\w+$", t):
                    args.append(t)
            self.declare(toks[0] + ":" + "_".join(args[:2]))
            for a in args[:2]:
                # the suite's own name stays the suite's: it is shared on purpose
                pass
            return
        for kw in ("class", "struct", "union", "enum"):
            if kw in toks[:4]:
                k = toks.index(kw) + 1
                while k < len(toks) and toks[k] in ("class", "struct") or (k < len(toks) and toks[k] == "[" ):
                    k += 1
                while k < len(toks) and toks[k] in ("alignas",):
                    k += 1
                if k < len(toks) and re.match(r"[A-Za-z_]\w*$", toks[k]) and toks[k] not in KEYWORDS:
                    self.declare(toks[k])
                # struct X {...} x; is handled by the caller's tail
                return
        # A function or a variable: the name before the first '(' (not in a
        # template argument list), '=', '[' or '{'; a qualified name defines
        # what is declared elsewhere.
        angle = 0
        prev = None
        for k, t in enumerate(toks):
            if t == "<":
                angle += 1
            elif t == ">":
                angle = max(0, angle - 1)
            elif angle == 0 and t in ("(", "=", "[", "{", ";", ":"):
                break
            prev = (k, t)
        if prev is None:
            return
        k, name = prev
        if k > 0 and toks[k - 1] == "operator":
            self.declare("operator" + name)
            return
        if k > 0 and toks[k - 1] == "::":
            return
        if "operator" in toks[: k + 1]:
            j = toks.index("operator")
            self.declare("operator" + "".join(toks[j + 1: k + 1]))
            return
        if re.match(r"[A-Za-z_]\w*$", name):
            self.declare(name)
        # int a = 1, b = 2;  the later declarators
        depth = 0
        for k, t in enumerate(toks):
            if t in ("(", "[", "<"):
                depth += 1
            elif t in (")", "]", ">"):
                depth = max(0, depth - 1)
            elif depth == 0 and t == "," and k + 1 < len(toks) and re.match(r"[A-Za-z_]\w*$", toks[k + 1]):
                if k + 2 == len(toks) or toks[k + 2] in (",", "=", "[", "{", "("):
                    self.declare(toks[k + 1])

    def walk(self):
        toks = self.tokens
        i, n = 0, len(toks)
        scope = []  # namespace names around
        head = []
        while i < n:
            t = toks[i]
            if t == "namespace" and not head:
                # namespace a::b {  /  namespace {  /  namespace x = y;
                j = i + 1
                name = []
                while j < n and toks[j] not in ("{", ";", "="):
                    name.append(toks[j])
                    j += 1
                if j < n and toks[j] == "{":
                    # A nested namespace's name hides one outside it (a
                    # design::testing hides ::testing from code in design).
                    parts = [p for p in name if p != "::"]
                    full = scope + parts
                    for k in range(1, len(full)):
                        if full[k] != "(anonymous)":
                            self.namespaces.setdefault(full[k], set()).add("::".join(full[: k + 1]))
                    scope.append("".join(name) or "(anonymous)")
                    i = j + 1
                    continue
                if j < n and toks[j] == "=":
                    self.declare("".join(name))
                k = j
                while k < n and toks[k] != ";":
                    k += 1
                i = k + 1
                continue
            if t == "}" and not head:
                if scope:
                    scope.pop()
                i += 1
                continue
            if t == "extern" and i + 1 < n and toks[i + 1] == '""' and i + 2 < n and toks[i + 2] == "{":
                scope.append("extern")
                i += 3
                continue
            if t == ";":
                self.statement(head, "::".join(scope))
                head = []
                i += 1
                continue
            if t == "{":
                self.statement(head, "::".join(scope))
                is_function = "(" in head and "=" not in head[: head.index("(")] and not any(
                    kw in head[:4] for kw in ("class", "struct", "union", "enum"))
                # TEST(...) { body }: a function body
                start = i
                i = self.skip_block(i, "{", "}")
                if "enum" in head and not any(t in ("class", "struct") for t in head[head.index("enum"):]):
                    body = toks[start + 1: i - 1]
                    for k, tt in enumerate(body):
                        if re.match(r"[A-Za-z_]\w*$", tt) and (k == 0 or body[k - 1] == ","):
                            self.declare(tt)
                if is_function:
                    head = []
                    continue
                # class body or braced initializer: declarators up to ';'
                tail = []
                while i < n and toks[i] != ";":
                    if toks[i] == "{":
                        i = self.skip_block(i, "{", "}")
                        continue
                    tail.append(toks[i])
                    i += 1
                for k, tt in enumerate(tail):
                    if re.match(r"[A-Za-z_]\w*$", tt) and tt not in KEYWORDS and (k + 1 == len(tail) or tail[k + 1] in (",", "=", "[", "(")):
                        self.declare(tt)
                head = []
                i += 1
                continue
            if t == "(":
                j = self.skip_block(i, "(", ")")
                head.extend(toks[i:j])
                i = j
                continue
            head.append(t)
            i += 1


def clashes(names_a, idents_a, leads_a, names_b, idents_b, leads_b, spaces_a=None, spaces_b=None):
    """Whether a name one side declares is a name the other side declares
    or only uses (which may then mean the first side's)."""
    spaces_a = spaces_a or {}
    spaces_b = spaces_b or {}
    for names, leads, mine, other in ((names_a, leads_a, spaces_a, spaces_b), (names_b, leads_b, spaces_b, spaces_a)):
        for name, paths in other.items():
            # A nested namespace hides another of its name where a name is
            # qualified from it without the leading ::, unless that side
            # sees it already; namespaces of one name in other places live
            # side by side.
            if name in names or (name in leads and not paths <= mine.get(name, set())):
                return True
    for names, idents, leads, other in ((names_a, idents_a, leads_a, names_b), (names_b, idents_b, leads_b, names_a)):
        for name, how in other.items():
            # A using-declaration clashes only with a declaration of another
            # entity of its name; a use of the name refers to the same one.
            alike = names.get(name) == how and how.startswith(("using ", "namespace "))
            if name in names or (name in idents and not how.startswith("using ")):
                if not alike:
                    return True
    return False


HEADERS = {}
CACHE = {}  # path -> ((mtime, size), Scan) of earlier runs


def scan(path):
    """The scan of a file, from the earlier runs' cache while it is unchanged."""
    s = HEADERS.get(path)
    if s is None:
        st = os.stat(path)
        stamp = (st.st_mtime_ns, st.st_size)
        hit = CACHE.get(path)
        s = hit[1] if hit and hit[0] == stamp else Scan(path)
        CACHE[path] = (stamp, s)
        HEADERS[path] = s
    return s


SPACES = {}  # header -> the nested namespaces it and the headers it includes open


def header_namespaces(path, root, seen=None):
    """The nested namespaces a file and the project headers it includes
    (through any depth) open."""
    if path in SPACES:
        return SPACES[path]
    seen = set() if seen is None else seen  # the headers being read above this one
    seen.add(path)
    found = {n: set(p) for n, p in scan(path).namespaces.items()}
    for inc in scan(path).includes:
        for base in (os.path.dirname(path), root):
            h = os.path.normpath(os.path.join(base, inc))
            if os.path.isfile(h):
                if h not in seen:
                    for name, paths in header_namespaces(h, root, seen).items():
                        found.setdefault(name, set()).update(paths)
                break
    seen.discard(path)
    SPACES[path] = found
    return found


def main():
    out_dir, prefix, batch, root = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    files = sys.argv[5:]
    # --folders: a group keeps to one folder (a library's groups, so that a
    # program linking some of its folders' sources apart takes whole groups)
    by_folder = bool(files) and files[0] == "--folders"
    if by_folder:
        files = files[1:]
    os.makedirs(out_dir, exist_ok=True)
    cache_path = os.path.join(out_dir, "scan.cache")
    try:
        with open(cache_path, "rb") as fh:
            CACHE.update(pickle.load(fh))
    except Exception:
        pass
    # Groups are runs of consecutive sources, so the program registers its
    # tests (and runs them) in the order it would without groups.
    groups = []  # [directives, declared names, identifiers used, files]
    for f in files:
        own = f.startswith("!")
        f = f.lstrip("!")
        s = copy.copy(scan(f))
        s.names = dict(s.names)
        s.namespaces = {n: set(p) for n, p in s.namespaces.items()}
        if own:
            s.alone = "options of its own"

        for name, paths in header_namespaces(f, root).items():
            s.namespaces.setdefault(name, set()).update(paths)
        g = groups[-1] if groups else None
        if s.alone or batch < 2:
            groups.append([None, {}, set(), [f], set(), {}])
            groups.append([None, {}, set(), [], set(), {}])
            continue
        key = frozenset(s.directives)
        # A using-directive reaches the sources after it: a source joins a
        # group whose directives it has itself.
        same_folder = g is not None and g[3] and os.path.dirname(g[3][0]) == os.path.dirname(f)
        if g is not None and g[0] is not None and g[0] <= key and len(g[3]) < batch and (
                same_folder or not by_folder) and not clashes(
                g[1], g[2], g[4], s.names, s.idents, s.leads, g[5], s.namespaces):
            g[0] = key
            for name, paths in s.namespaces.items():
                g[5].setdefault(name, set()).update(paths)
            g[1].update(s.names)
            g[2].update(s.idents)
            g[4].update(s.leads)
            g[3].append(f)
        else:
            groups.append([key, dict(s.names), set(s.idents), [f], set(s.leads),
                           {n: set(p) for n, p in s.namespaces.items()}])
    units = []
    wanted = set()
    groups = [g for g in groups if g[3]]
    for n, g in enumerate(groups):
        if len(g[3]) == 1:
            units.append(g[3][0])
            continue
        path = os.path.join(out_dir, "%s_%d.cpp" % (prefix, n))
        wanted.add(os.path.basename(path))
        text = "// Generated by cmake/unity_groups.py: sources compiled as one.\n" + "".join(
            '#include "%s"\n' % os.path.relpath(f, root).replace(os.sep, "/") for f in g[3])
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                old = fh.read()
        if old != text:
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
        units.append(path)
    for name in os.listdir(out_dir):
        if re.fullmatch(re.escape(prefix) + r"_\d+\.cpp", name) and name not in wanted:
            os.remove(os.path.join(out_dir, name))
    with open(cache_path + ".new", "wb") as fh:
        pickle.dump(CACHE, fh)
    os.replace(cache_path + ".new", cache_path)
    print("\n".join(units))


if __name__ == "__main__":
    main()
