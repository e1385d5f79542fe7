#!/usr/bin/env python3
"""Fails when a folder includes a header of a subsystem it does not depend on.

usage: check_layering.py SOURCE_DIR DEPS_FILE
DEPS_FILE has one line per subsystem library: "name: dep dep ...", as the top
CMakeLists.txt declares them. common/ may include only common/; a subsystem
may include common/, itself and what it depends on (directly or through a
dependency); app/ may include common/ and session/.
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


folders = set(deps) | {"common"}
include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')
problems = []
for top in sorted(folders):
    allowed = {"common"} if top == "common" else reachable(top) | {"common"}
    for root, _, files in os.walk(os.path.join(source, top)):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if m and m.group(1) in folders and m.group(1) not in allowed:
                        problems.append("%s:%d includes %s/ but %s does not depend on it"
                                        % (os.path.relpath(path, source), number, m.group(1), top))
for p in problems:
    print(p)
print("%d undeclared reaches" % len(problems))
sys.exit(1 if problems else 0)
