#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

usage: check_layers.py [SRC_DIR]

Layers from the bottom up; a folder may use its own files and those of lower ranks only.
Folders of one rank are siblings and do not use each other.
"""
import pathlib
import re
import sys

LAYERS = [
    ("io",),
    ("position",),
    ("movegen",),
    ("eval", "notation"),
    ("search",),
    ("book",),
    ("driver", "uci"),
    ("tools",),
    ("",),  # main.cpp, directly in src/
]

RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    parts = pathlib.PurePosixPath(path).parts
    return parts[0] if len(parts) > 1 else ""


def check(src):
    problems = []
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        own = folder_of(path.relative_to(src).as_posix())
        if own not in RANK:
            problems.append(f"{path}: folder '{own}' is in no layer")
            continue
        for number, line in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            used = folder_of(match.group(1))
            if used not in RANK:
                problems.append(f"{path}:{number}: includes {match.group(1)}, which is in no layer")
            elif used != own and RANK[used] >= RANK[own]:
                where = "a sibling" if RANK[used] == RANK[own] else "a higher layer"
                problems.append(f"{path}:{number}: {own or 'main'} includes {match.group(1)} from {where}")
    return files, problems


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    files, problems = check(src)
    if not files:
        print(f"no sources under {src}")
        return 1
    for problem in problems:
        print(problem)
    print(f"{len(files)} files, {len(problems)} layer violations")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
