#!/usr/bin/env python3
"""Checks the include graph of the virtual PC.

Each folder of platform/ is a rung of a ladder and may include only its own
rung and those below it:

    include (pc.h, launch.h)  <-  tables  <-  devices  <-  machine  <-  frontends

A folder off the ladder (another platform, such as dos/) may include only
include/ and itself. Beyond the rungs, the graph of quoted includes between
files must have no cycle. Prints every fault and exits 1 when there is one.

    tools/check_layers.py [PLATFORM_DIR]
"""
import os
import re
import sys

LADDER = ["include", "tables", "devices", "machine", "frontends"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path, root):
    return os.path.relpath(path, root).split(os.sep)[0]


def allowed(source, target):
    if source == target or target == "include":
        return True
    if source in LADDER and target in LADDER:
        return LADDER.index(target) < LADDER.index(source)
    return False


def resolve(name, including, root):
    """The file a quoted include names: beside the including file, then from
    platform/, then from platform/include; None when it is outside."""
    for base in (os.path.dirname(including), root, os.path.join(root, "include")):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def find_cycle(graph):
    """One cycle of the graph as a list of nodes, or None."""
    state = {}  # node -> 1 on the current path, 2 done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                cycle = visit(nxt)
                if cycle:
                    return cycle
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def main():
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help")):
        print(__doc__.strip())
        return 0 if len(sys.argv) == 2 else 2
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", "platform"))
    # A folder without the ladder's rungs would pass with nothing checked.
    missing = [rung for rung in LADDER if not os.path.isdir(os.path.join(root, rung))]
    if missing:
        print("check_layers.py: %s is not the platform folder (no %s)" % (root, ", ".join(rung + "/" for rung in missing)),
              file=sys.stderr)
        return 2
    faults = []
    graph = {}
    for directory, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            graph.setdefault(path, set())
            with open(path, errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(match.group(1), path, root)
                    if target is None:
                        continue
                    graph[path].add(target)
                    a, b = folder_of(path, root), folder_of(target, root)
                    if not allowed(a, b):
                        faults.append("%s:%d: %s/ includes %s, which is in %s/, not below it" %
                                      (os.path.relpath(path, root), number, a, match.group(1), b))
    cycle = find_cycle(graph)
    if cycle:
        faults.append("include cycle: " + " -> ".join(os.path.relpath(p, root) for p in cycle))
    for fault in faults:
        print(fault)
    if not faults:
        print("platform/: %d files, every include points down the ladder %s, no cycle" %
              (len(graph), " <- ".join(LADDER)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
