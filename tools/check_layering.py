#!/usr/bin/env python3
"""Holds the engine's parts to their allowed includes.

The allowed graph is read from the mps_engine_part lines of platform/engine/CMakeLists.txt:
`mps_engine_part(ui core input)` lets platform/engine/ui/ include headers of core/ and input/
besides its own. Files at the top of platform/engine (the facade) may include every part;
no part may include the facade. The check fails, naming file and line, on an include a part
may not make, on an include of a folder that is not a part, and on a circle in the graph the
CMake file declares.

Usage: check_layering.py [repository root]   (default: the folder above tools/)
"""

import pathlib
import re
import sys

PART_LINE = re.compile(r"^\s*mps_engine_part\(\s*(\w+)([^)]*)\)", re.MULTILINE)
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"platform/engine/([^"]+)"')
FACADE = "(facade)"


def read_graph(cmake_file):
    """Part name -> set of parts it may use, from the CMake file."""
    graph = {}
    for match in PART_LINE.finditer(cmake_file.read_text()):
        part, rest = match.group(1), match.group(2).split()
        if "EXTERNAL" in rest:
            rest = rest[: rest.index("EXTERNAL")]
        graph[part] = set(rest)
    return graph


def find_circle(graph):
    """A list of parts forming a circle, or None."""
    state = {}  # part -> "open" while on the path, "done" after

    def visit(part, path):
        state[part] = "open"
        path.append(part)
        for used in sorted(graph.get(part, ())):
            if state.get(used) == "open":
                return path[path.index(used):] + [used]
            if used not in state:
                found = visit(used, path)
                if found:
                    return found
        path.pop()
        state[part] = "done"
        return None

    for part in sorted(graph):
        if part not in state:
            found = visit(part, [])
            if found:
                return found
    return None


def part_of(relative):
    """The part a path below platform/engine belongs to: its first folder, or the facade."""
    return relative.parts[0] if len(relative.parts) > 1 else FACADE


def check(root):
    engine = root / "platform" / "engine"
    cmake = engine / "CMakeLists.txt"
    graph = read_graph(cmake)
    problems = []
    if not graph:
        problems.append(f"{cmake}: no mps_engine_part lines")
    for part, uses in sorted(graph.items()):
        for used in sorted(uses - graph.keys()):
            problems.append(f"{cmake}: part '{part}' uses '{used}', which is not a part")
    circle = find_circle(graph)
    if circle:
        problems.append(f"{cmake}: the parts form a circle: {' -> '.join(circle)}")

    for source in sorted(engine.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(engine)
        part = part_of(relative)
        if part != FACADE and part not in graph:
            problems.append(f"{source.relative_to(root)}: folder '{part}' is not a part in {cmake.name}")
            continue
        lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE_LINE.match(line)
            if not match:
                continue
            target = part_of(pathlib.PurePosixPath(match.group(1)))
            if target == part or (target in graph and (part == FACADE or target in graph[part])):
                continue
            if target == FACADE:
                why = "a part may not include the facade"
            elif target not in graph:
                why = f"'{target}' is not a part"
            else:
                allowed = ", ".join(sorted(graph[part])) or "no other part"
                why = f"'{part}' may use {allowed}"
            problems.append(f"{source.relative_to(root)}:{number}: {line.strip()}: {why}")
    return problems


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    problems = check(root.resolve())
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} layering problem(s)")
        return 1
    print("engine parts include only what they may use")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
