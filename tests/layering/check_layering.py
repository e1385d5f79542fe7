#!/usr/bin/env python3
"""Fails when a folder includes a header of a subsystem it does not depend on.

usage: check_layering.py SOURCE_DIR DEPS_FILE
DEPS_FILE has one line per subsystem library: "name: dep dep ...", as the top
CMakeLists.txt declares them. common/ may include only common/; a subsystem
may include common/, itself and what it depends on (directly or through a
dependency); app/ may include common/ and session/. The database layer's
private headers (db_internal.h, db_sql_text.h: statement text run as
written) are included by common/db/ and the tests alone.

An include is read as the compiler reads it: "name" is looked for beside the
including file first and then below the include root (the source folder),
<name> below the include root only; the first place where the file exists is
the header included, with "." and ".." segments and doubled slashes resolved.
A name found nowhere (a system header, a generated form header) is no one's.
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".h++", ".inl", ".ipp", ".tpp", ".txx",
                   ".c", ".cc", ".cpp", ".cxx", ".c++")
PRIVATE_HEADERS = ("common/db/db_internal.h", "common/db/db_sql_text.h")
# A directive may have blanks (and comments, dropped before) around "#" and
# "include", and none before the name.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
COMMENT = re.compile(r"/\*.*?\*/")


def read_deps(deps_file):
    deps = {}
    with open(deps_file, encoding="utf-8") as f:
        for line in f:
            if ":" in line:
                name, rest = line.split(":", 1)
                deps[name.strip()] = rest.split()
    deps["app"] = ["session"]
    return deps


def reachable(deps, name):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n in seen:
            continue
        seen.add(n)
        todo.extend(deps.get(n, []))
    return seen


def is_source(name):
    return name.lower().endswith(SOURCE_SUFFIXES)


def source_files(source, top, skip=lambda rel: False):
    """Paths below `source` of every header and source file below `top`, but
    for the folders `skip` refuses (given their path below the source)."""
    for root, dirs, files in os.walk(top):
        rel = os.path.relpath(root, source)
        if rel != "." and skip(rel.replace(os.sep, "/")):
            dirs[:] = []
            continue
        dirs.sort()
        for name in sorted(files):
            if is_source(name):
                yield os.path.relpath(os.path.join(root, name), source).replace(os.sep, "/")


def includes(source, path):
    """(line number, included file below `source` as "a/b.h") of each
    include of the file `path` (below `source`) that names a file of the tree."""
    here = os.path.dirname(os.path.join(source, path))
    with open(os.path.join(source, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(COMMENT.sub(" ", line))
            if not m:
                continue
            quoted, angled = m.group(1), m.group(2)
            name = quoted if quoted is not None else angled
            bases = ([here] if quoted is not None else []) + [source]
            for base in bases:
                target = os.path.normpath(os.path.join(base, name))
                if os.path.isfile(target):
                    rel = os.path.relpath(target, source).replace(os.sep, "/")
                    if not rel.startswith("../"):
                        yield number, rel
                    break


def top_folder(rel):
    return rel.split("/", 1)[0]


def problems(source, deps):
    source = os.path.realpath(source)
    found = []
    folders = set(deps) | {"common"}
    for top in sorted(folders):
        allowed = {"common"} if top == "common" else reachable(deps, top) | {"common"}
        for path in source_files(source, os.path.join(source, top)):
            for number, target in includes(source, path):
                reached = top_folder(target)
                if "/" in target and reached in folders and reached not in allowed:
                    found.append("%s:%d includes %s/ but %s does not depend on it" % (path, number, reached, top))
    outside = lambda rel: (rel.split("/")[0].startswith(("build", ".")) or rel.split("/")[0] == "tests"
                           or rel == "common/db")
    for path in source_files(source, source, outside):
        for number, target in includes(source, path):
            if target in PRIVATE_HEADERS:
                found.append("%s:%d includes a private header of common/db" % (path, number))
    return found


def main(argv):
    source, deps_file = argv[1], argv[2]
    found = problems(source, read_deps(deps_file))
    for p in found:
        print(p)
    print("%d undeclared reaches" % len(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
