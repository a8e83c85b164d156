#!/usr/bin/env bash
# The include graph of the tree: every quoted include names a file of the tree, no unit (a
# header with its source file) reaches itself through its includes, and each layer includes
# only the layers below it.
set -euo pipefail
"${KURVIX_ROOT:?}/scripts/install-deps.sh" packages python3
python3 - "$KURVIX_ROOT" <<'PY'
import os, re, sys

root = sys.argv[1]
folders = ["engine", "scene", "worksheet", "tools", "windows", "app", "web", "tests", "fuzz", "bench"]
# What each layer may include besides itself; the first matching prefix decides.
layers = [
    ("engine/", ["engine/"]),
    ("scene/", ["engine/", "scene/"]),
    ("worksheet/", ["engine/", "scene/", "worksheet/"]),
    ("tools/", ["engine/", "scene/", "worksheet/", "tools/"]),
    ("windows/form/", ["engine/", "windows/form/"]),
    ("windows/", ["engine/", "windows/"]),
    ("app/", ["engine/", "windows/", "app/"]),
    ("web/", ["engine/", "scene/", "web/"]),
]
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

files = {}
for folder in folders:
    for directory, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(directory, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as text:
                    files[path] = include.findall(text.read())
faults = []
if sum(len(targets) for targets in files.values()) < 100:
    faults.append(f"only {sum(map(len, files.values()))} includes found under {root}")

unit = lambda path: os.path.splitext(path)[0]
edges = {}
for path, targets in sorted(files.items()):
    for target in targets:
        if target.endswith(".moc"):
            continue  # made by the build
        if target not in files:
            faults.append(f"{path}: includes {target}, which is not in the tree")
            continue
        allowed = next((a for prefix, a in layers if path.startswith(prefix)), None)
        if allowed is not None and not any(target.startswith(a) for a in allowed):
            faults.append(f"{path}: includes {target}, from a layer above its own")
        if unit(target) != unit(path):
            edges.setdefault(unit(path), set()).add(unit(target))

# Depth-first search; a unit met again while still on the path closes a loop.
state, path = {}, []
def visit(node):
    state[node] = "open"
    path.append(node)
    for next_node in sorted(edges.get(node, ())):
        if state.get(next_node) == "open":
            faults.append("include loop: " + " -> ".join(path[path.index(next_node):] + [next_node]))
        elif next_node not in state:
            visit(next_node)
    path.pop()
    state[node] = "done"
sys.setrecursionlimit(10000)
for node in sorted(edges):
    if node not in state:
        visit(node)

for fault in faults:
    print(fault)
print(f"{len(files)} files, {sum(map(len, edges.values()))} links between units: "
      + ("FAILED" if faults else "no loop, every layer on the ones below"))
sys.exit(1 if faults else 0)
PY
