#!/usr/bin/env python3
"""Lists the functions of the sources longer than a limit (default 60 lines), longest first.

A function is a definition that starts at the beginning of a line, outside any brace but a
namespace's, and ends at its matching closing brace; lines from its signature to that brace count.
Heuristic (it reads text, not C++), for the function-length figure of a review.

  python3 tools/quality/function_lengths.py [SOURCE_DIR] [--limit N]
"""
import os
import re
import sys

FOLDERS = ["common", "image", "load", "viewer", "mtf", "wiener", "tasks", "cli", "app"]
SIGNATURE = re.compile(r"^[A-Za-z_][\w:<>,\s\*&~\[\]]*\b([\w:~]+)\s*\(")


def strip(text):
    """Comments, strings and characters blanked, offsets and lines kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i)); i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j])); i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + (c if j < n else "")); i = j + 1
        else:
            out.append(c); i += 1
    return "".join(out)


def functions(path):
    lines = strip(open(path, encoding="utf-8").read()).split("\n")
    depth, start, name, found = 0, None, None, []
    namespaces = 0
    for number, line in enumerate(lines, 1):
        if depth == namespaces and start is None:
            m = SIGNATURE.match(line)
            if m and not line.startswith(("namespace", "struct", "class", "enum", "using")):
                start, name = number, m.group(1)
        for ch in line:
            if ch == "{":
                if start is None and depth == namespaces and re.match(r"^\s*(namespace|extern)", line):
                    namespaces += 1
                depth += 1
            elif ch == "}":
                depth -= 1
                if depth < namespaces:
                    namespaces = depth
                if start is not None and depth == namespaces:
                    found.append((number - start + 1, name, path, start))
                    start = None
        if start is not None and depth == namespaces and line.rstrip().endswith(";"):
            start = None  # a declaration
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("--") else "."
    limit = int(sys.argv[sys.argv.index("--limit") + 1]) if "--limit" in sys.argv else 60
    every = []
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if f.endswith(".cpp"):
                    every += functions(os.path.join(base, f))
    long = sorted((f for f in every if f[0] > limit), reverse=True)
    for length, name, path, line in long:
        print(f"{length:4d}  {name}  {os.path.relpath(path, root)}:{line}")
    print(f"{len(long)} of {len(every)} functions over {limit} lines")


main()
