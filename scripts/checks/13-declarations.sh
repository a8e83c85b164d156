#!/usr/bin/env bash
# What the program's own functions are, read from their tags (universal-ctags): every function
# with external linkage is declared in a header and every one a header declares is defined; none
# is used by nothing, and none is used only by tests unless it is in tests/support or named below
# with its reason. Every switch over the figure table's enums names each of them with no default
# (the compiler's -Werror=switch and -Werror=switch-enum enforce it; this step keeps the flag and finds a default);
# and no two steps here share a number.
set -uo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
"$root/scripts/install-deps.sh" packages python3 universal-ctags || exit 1
passed=0 failed=0
check() {
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}

declarations() {
  python3 - "$root" <<'PY'
import os, re, subprocess, sys
from collections import defaultdict

root = sys.argv[1]
ALLOWED = """
TButton::Default the button's Default property, which the windows tests read
TButton::ModalResult the button's ModalResult property, which the windows tests read
TApplication::Title the application's Title, which the start-up sets and the tests read
TApplication::MainForm the application's main form, which the tests read
TApplication::OwnerWindow the owner of the secondary windows, which the tests read
TApplication::Terminated whether the message loop has ended, which the tests read
TMemoLines::Count the memo's lines, which the program adds and the tests read
TMemoLines::Strings the memo's lines, which the program adds and the tests read
TSurfaceBevel::BoundsRect the frame control's bounds, which the program sets and the tests read
TPaintSurface::PendingRepaint the repaint the surface has queued, which the tests read
PortableWideInt::High the halves of the portable wide integer, which its tests compare
PortableWideInt::Low the halves of the portable wide integer, which its tests compare
WorksheetPdf::Pages the pages a PDF has taken, which the tests read
OutputFile::UseUnnamedTemporaries the named-temporary path of a system without unnamed ones, for its tests
UninitialisedAllocator::construct the allocator's construct, which the standard containers call
"""
code_dirs = ["engine", "scene", "worksheet", "tools", "windows", "app", "web"]
use_dirs = code_dirs + ["bench", "fuzz"]
all_dirs = use_dirs + ["tests"]
try:
    listed = subprocess.run(
        ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "--",
         *[f"{d}/*.{e}" for d in all_dirs for e in ("h", "cpp")]],
        capture_output=True, text=True, check=True).stdout.split()
except (OSError, subprocess.CalledProcessError):  # not a checkout: every file of the folders
    listed = [os.path.relpath(os.path.join(d, n), root) for top_dir in all_dirs
              for d, _, names in os.walk(os.path.join(root, top_dir))
              for n in names if n.endswith((".h", ".cpp"))]
files = sorted(f for f in set(listed) if os.path.exists(os.path.join(root, f)))
tags = subprocess.run(
    ["ctags", "--languages=C++", "--map-C++=+.h", "--kinds-C++=+p", "-x",
     "--_xformat=%K|%N|%s|%F|%n|%{C++.properties}", "-L", "-"],
    input="\n".join(files), cwd=root, capture_output=True, text=True, check=True).stdout


def top(path):
    return path.split("/")[0]


def is_code(path):
    return top(path) in code_dirs


classes = set()
defs, protos = [], []
for line in tags.splitlines():
    kind, name, scope, path, number, props = (line.split("|") + [""] * 6)[:6]
    if kind in ("class", "struct", "union"):
        classes.add(f"{scope}::{name}" if scope else name)
    if kind not in ("function", "prototype") or "__anon" in name or "__anon" in scope:
        continue
    entry = dict(name=name, scope=scope, path=path, line=int(number),
                 props=set(filter(None, props.split(","))))
    (defs if kind == "function" else protos).append(entry)

# What only tests read, on purpose: properties of the form layer that stand for the platform's
# (a button's Default and ModalResult, the application's Title), the observers of a state that
# the program sets, and the switches that let a test reach a path a machine rarely takes.
reasons = {}
for line in ALLOWED.strip().splitlines():
    name, reason = line.split(" ", 1)
    reasons[name] = reason.strip()

def texts_of(path):
    if path not in text_cache:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as handle:
            text_cache[path] = handle.read().splitlines()
    return text_cache[path]


text_cache = {}
faults = []
key = lambda e: (e["scope"], e["name"])
# Friends declared in a class, which the tags leave out.
friend_line = re.compile(r"\bfriend\b[^(;]*\b([A-Za-z_][A-Za-z0-9_]*)\s*\(")
friends = {m.group(1) for f in files if f.endswith(".h") and is_code(f) for t in texts_of(f)
           for m in [friend_line.search(t)] if m}
header_names = {key(e) for e in protos + defs if e["path"].endswith(".h")}
defined = {key(e) for e in defs}

# A function with external linkage that no header declares: only its own file can call it.
for d in defs:
    if not is_code(d["path"]) or not d["path"].endswith(".cpp"):
        continue
    if d["scope"] in classes or "static" in d["props"] or d["name"] == "main":
        continue
    if "::" in d["name"] or d["name"].startswith("operator"):
        continue
    if key(d) in header_names or d["name"] in friends:
        continue
    # The page's exports, called from its script by their C names.
    if d["scope"] == "" and any('extern "C"' in t for t in texts_of(d["path"])[: d["line"]]):
        continue
    if True:
        faults.append(f"{d['path']}:{d['line']}: {d['scope']}::{d['name']} is declared in no "
                      "header: put it in its file's anonymous namespace, or declare it")

# A function a header declares that nothing defines.
skip = {"pure", "default", "delete"}
for p in protos:
    if not is_code(p["path"]) or not p["path"].endswith(".h") or p["props"] & skip:
        continue
    if p["name"].startswith("operator") or key(p) in defined:
        continue
    # Defined out of its class as "= default", which is no function body to the tags.
    last = p["scope"].split("::")[-1]
    if any(f"{last}::{p['name']}(" in t for f in files if f.endswith(".cpp") for t in texts_of(f)):
        continue
    faults.append(f"{p['path']}:{p['line']}: {p['scope']}::{p['name']} is declared but defined "
                  "nowhere")

# A function of the program's own headers that only tests call belongs to tests/support.
texts = {f: texts_of(f) for f in files}
own_lines = defaultdict(set)
for e in protos + defs:
    own_lines[e["name"]].add((e["path"], e["line"]))
public = {}
for e in protos + defs:
    if not is_code(e["path"]) or not e["path"].endswith(".h"):
        continue
    last = e["scope"].split("::")[-1]
    if e["props"] & {"virtual", "override", "pure", "default", "delete"}:
        continue
    if e["name"] in (last, "~" + last) or e["name"].startswith("operator"):
        continue
    if e["scope"].startswith("std::"):
        continue
    public.setdefault(e["name"], e)
words = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
uses = defaultdict(lambda: [0, 0])  # name -> [program's uses, tests' uses]
for f, lines in texts.items():
    side = 1 if top(f) == "tests" else 0
    for number, text in enumerate(lines, 1):
        stripped = text.strip()
        if stripped.startswith("//"):
            continue
        for word in set(words.findall(text.split("//")[0])):
            if word in public and (f, number) not in own_lines[word]:
                uses[word][side] += 1
for name, e in sorted(public.items()):
    program, tests = uses[name]
    if f"{e['scope'].split('::')[-1]}::{name}" in reasons:
        continue
    if program == 0 and tests == 0:
        faults.append(f"{e['path']}:{e['line']}: {e['scope']}::{name} is used nowhere: remove it")
    elif program == 0:
        faults.append(f"{e['path']}:{e['line']}: {e['scope']}::{name} is used only by tests: move it "
                      "to tests/support, or use it")

for fault in faults:
    print(fault)
print(f"declarations: {len(defs)} definitions, {len(protos)} declarations read, "
      f"{len(faults)} faults")
sys.exit(1 if faults else 0)
PY
}

# A switch over FigureDrawing, EntryWindow or the figure kinds keeps no default: the compiler
# then names it when a figure is added. The flag that makes that an error stays in both builds.
figure_switches() {
  local ok=0 file
  for file in "$root/CMakeLists.txt" "$root/web/CMakeLists.txt"; do
    # -Wswitch reports a missing case where there is no default, -Wswitch-enum where there is.
    grep -qE -- '-Werror=switch[;) ]' "$file" || { echo "${file#"$root"/}: no -Werror=switch"; ok=1; }
    grep -q -- '-Werror=switch-enum' "$file" || { echo "${file#"$root"/}: no -Werror=switch-enum"; ok=1; }
  done
  while IFS= read -r file; do
    if grep -qE 'case +(FigureDrawing|EntryWindow|kurvix::EntryWindow|kurvix::FigureDrawing)::|case +fk[A-Z]' "$file" &&
      grep -qE '^\s*default\s*:' "$file"; then
      echo "${file#"$root"/}: a switch over the figure table with a default"
      ok=1
    fi
  done < <(cd "$root" && git ls-files '*.cpp' '*.h' 2>/dev/null | sed "s|^|$root/|")
  return $ok
}

# Each step is named by its number alone in messages and notes.
unique_step_numbers() {
  local repeated
  repeated=$(cd "$root/scripts/checks" && ls -- *.sh | cut -d- -f1 | sort | uniq -d)
  [[ -z "$repeated" ]] || { echo "step numbers used twice: $repeated"; return 1; }
}

check "every function declared, defined and used by the program" declarations
check "no default in a switch over the figure table" figure_switches
check "every step its own number" unique_step_numbers
[[ -n "${KURVIX_CHECK_COUNTS:-}" ]] && echo "$passed $failed" >>"$KURVIX_CHECK_COUNTS"
echo "declarations: $passed passed, $failed failed"
((failed == 0))
