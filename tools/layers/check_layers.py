#!/usr/bin/env python3
"""Checks the include lines of vcl/src against the layer table that vcl/CMakeLists.txt declares.

The table has one line per layer: its folder (relative to vcl/src), a colon, and the folders it
may use. A file belongs to the longest declared folder that contains it. It may include files of
its own layer, of the layers declared beneath its own folder (a layer is the sum of its
sub-layers: backends/backend.cpp chooses among backends/headless and backends/x11), of the layers
it names, and the public headers (vcl/..., lumivane/...). The table itself must have no cycle
between top-level folders. Exit status 1 with one line per fault, naming file, line and reason.

usage: check_layers.py SRC_DIR LAYER_TABLE [STAMP_FILE]
"""
import os
import re
import sys

PUBLIC_PREFIXES = ("vcl/", "lumivane/")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_table(path):
    uses = {}
    with open(path) as table:
        for line in table:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, used = line.partition(":")
            uses[name.strip()] = used.split()
    return uses


def owner(folder, layers):
    """The longest declared layer folder that is folder or contains it; None outside all."""
    best = None
    for layer in layers:
        if folder == layer or folder.startswith(layer + "/"):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def cycle(uses):
    """A cycle between top-level folders as a list of names, or None."""
    graph = {}
    for layer, used in uses.items():
        top = layer.split("/")[0]
        graph.setdefault(top, set())
        for u in used:
            if u.split("/")[0] != top:
                graph[top].add(u.split("/")[0])
    state, path = {}, []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src, table = argv[1], argv[2]
    uses = read_table(table)
    faults = []
    undeclared = [u for used in uses.values() for u in used if u not in uses]
    for u in sorted(set(undeclared)):
        faults.append(f"{table}: '{u}' is used but not declared as a layer")
    loop = cycle(uses)
    if loop:
        faults.append(f"{table}: the layers form a cycle: {' -> '.join(loop)}")
    for root, dirs, files in os.walk(src):
        dirs.sort()
        sources = sorted(n for n in files if n.endswith((".cpp", ".hpp", ".h")))
        folder = os.path.relpath(root, src)
        mine = owner(folder, uses)
        if sources and mine is None:
            faults.append(f"{root}: folder '{folder}' is in no declared layer (declare it with "
                          f"vcl_layer in vcl/CMakeLists.txt)")
            continue
        for name in sources:
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if target.startswith(PUBLIC_PREFIXES) or "/" not in target:
                        continue
                    theirs = owner(os.path.dirname(target), uses)
                    if theirs is None:
                        faults.append(f"{path}:{number}: \"{target}\" is in no declared layer")
                    elif not (theirs == mine or theirs.startswith(mine + "/")
                              or theirs in uses[mine]):
                        allowed = " ".join(uses[mine]) or "none"
                        faults.append(f"{path}:{number}: layer '{mine}' includes \"{target}\" of "
                                      f"layer '{theirs}', which it does not declare (it uses: {allowed})")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    if len(argv) == 4:
        with open(argv[3], "w") as stamp:
            stamp.write("layers checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
