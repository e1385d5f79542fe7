#!/usr/bin/env python3
"""Fails when a folder includes a header of a subsystem it does not depend on.

usage: check_layering.py SOURCE_DIR DEPS_FILE
DEPS_FILE has one line per subsystem library: "name: dep dep ...", as the top
CMakeLists.txt declares them. common/ may include only common/; a subsystem
may include common/, itself and what it depends on (directly or through a
dependency); app/ may include common/ and session/. The database layer's
private headers (db_internal.h, db_sql_text.h: statement text run as
written) are included by common/db/ and the tests alone.
"""
import os
import re
import sys

source, deps_file = sys.argv[1], sys.argv[2]
deps = {}
with open(deps_file, encoding="utf-8") as f:
    for line in f:
        if ":" in line:
            name, rest = line.split(":", 1)
            deps[name.strip()] = rest.split()
deps["app"] = ["session"]


def reachable(name):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n in seen:
            continue
        seen.add(n)
        todo.extend(deps.get(n, []))
    return seen


def source_lines(top, skip=lambda rel: False):
    """(path, line number, line) of every .h and .cpp file below `top`,
    but for the folders `skip` refuses (given their path below the source)."""
    for root, dirs, files in os.walk(top):
        if skip(os.path.relpath(root, source)):
            dirs[:] = []
            continue
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        yield os.path.relpath(path, source), number, line


folders = set(deps) | {"common"}
include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')
problems = []
for top in sorted(folders):
    allowed = {"common"} if top == "common" else reachable(top) | {"common"}
    for path, number, line in source_lines(os.path.join(source, top)):
        m = include.match(line)
        if m and m.group(1) in folders and m.group(1) not in allowed:
            problems.append("%s:%d includes %s/ but %s does not depend on it" % (path, number, m.group(1), top))
private = re.compile(r'^\s*#\s*include\s+"common/db/(db_internal|db_sql_text)\.h"')
outside = lambda rel: (rel.split(os.sep)[0] in ("build", "build-sanitize", "tests", ".git", ".local")
                       or rel == os.path.join("common", "db"))
for path, number, line in source_lines(source, outside):
    if private.match(line):
        problems.append("%s:%d includes a private header of common/db" % (path, number))
for p in problems:
    print(p)
print("%d undeclared reaches" % len(problems))
sys.exit(1 if problems else 0)
