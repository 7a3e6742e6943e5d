#!/usr/bin/python3
"""Fails when the files of src/ include each other in a cycle.

A header and the source of the same name (scan.h, scan.cpp) are one unit;
a unit depends on every unit whose header one of its files includes with
quotes (looked up beside the file, then below src/). Any cycle among the
units is reported with the files that close it, two units that include
each other among them.

Usage: /usr/bin/python3 scripts/check-includes.py [SRC]
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def unit_of(path):
    return os.path.splitext(path)[0]


def read_edges(src):
    """Each unit's includes: {unit: {included unit: (file, header)}}."""
    edges = {}
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), src)
            unit = unit_of(path)
            edges.setdefault(unit, {})
            with open(os.path.join(src, path), encoding="utf-8") as text:
                for line in text:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    beside = os.path.normpath(os.path.join(os.path.dirname(path), match.group(1)))
                    target = beside if os.path.exists(os.path.join(src, beside)) else match.group(1)
                    if not os.path.exists(os.path.join(src, target)):
                        continue  # a system or generated header
                    included = unit_of(target)
                    if included != unit:
                        edges[unit].setdefault(included, (path, target))
    return edges


def find_cycles(edges):
    """The cycles that a depth-first walk meets, each as a list of units."""
    cycles = []
    state = {}  # unit: 1 on the walk's path, 2 done
    path = []

    def walk(unit):
        state[unit] = 1
        path.append(unit)
        for included in sorted(edges.get(unit, {})):
            if state.get(included) == 1:
                cycles.append(path[path.index(included):] + [included])
            elif included not in state:
                walk(included)
        path.pop()
        state[unit] = 2

    for unit in sorted(edges):
        if unit not in state:
            walk(unit)
    return cycles


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    edges = read_edges(src)
    cycles = find_cycles(edges)
    for cycle in cycles:
        steps = ["%s includes %s" % edges[a][b] for a, b in zip(cycle, cycle[1:])]
        print("include cycle: " + "; ".join(steps))
    if cycles:
        return 1
    print(f"no include cycle among {len(edges)} units")
    return 0


if __name__ == "__main__":
    sys.exit(main())
