#!/usr/bin/env bash
# What the README tells a newcomer holds: scripts/run.sh builds every program it names where it
# says they are, building kurvix-render builds the worksheet program it runs, the kurvix-render
# examples run and print what the README shows under them, and a parabola with a = 0 fails with
# the message the README gives for its b.
set -uo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
build=$root/build
"$root/scripts/install-deps.sh" packages python3 || exit 1
passed=0 failed=0
check() {
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
programs=(app/kurvix tools/kurvix-render tools/kurvix-worksheet)

# The programs are gone from the build; run.sh brings every one back and starts kurvix (which
# answers --version without a display).
run_builds_every_program() {
  local program version
  for program in "${programs[@]}"; do rm -f "$build/$program"; done
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/scripts/run.sh" --version 2>"$work/run.log") ||
    { tail -n 20 "$work/run.log"; return 1; }
  grep -q "^kurvix (Kurvix) " <<<"$version" || { echo "run.sh --version printed: $version"; return 1; }
  for program in "${programs[@]}"; do
    [[ -x $build/$program ]] || { echo "run.sh did not build $program"; return 1; }
    grep -qF "build/$program" "$root/README.md" || { echo "the README does not name build/$program"; return 1; }
  done
}

worksheet_comes_with_render() {
  rm -f "$build/tools/kurvix-worksheet"
  cmake --build "$build" --target kurvix-render >"$work/build.log" 2>&1 || { tail -n 20 "$work/build.log"; return 1; }
  [[ -x $build/tools/kurvix-worksheet ]] || { echo "building kurvix-render left no kurvix-worksheet"; return 1; }
  (cd "$work" && "$build/tools/kurvix-render" --figure parabola --field 1 --field -3 --field 2 \
    --style worksheet --pdf sheet.pdf >/dev/null) && [[ -s $work/sheet.pdf ]]
}

# Each sh block of the README that calls kurvix-render runs as a newcomer runs it in the source
# tree, here an empty folder that sees the tree's build; a line that sets a variable holds for
# the commands after it, in later blocks too, and the comment lines "# ..." under a command are what it prints.
readme_examples_run() {
  mkdir -p "$work/examples" && ln -s "$build" "$work/examples/build" || return 1
  python3 - "$root/README.md" "$work/examples" <<'PY'
import re, subprocess, sys
readme, work = sys.argv[1], sys.argv[2]
blocks = [b for b in re.findall(r"^```sh\n(.*?)^```", open(readme, encoding="utf-8").read(), re.S | re.M)
          if "kurvix-render" in b]
if not blocks:
    sys.exit("no kurvix-render example in the README")
ok = True
setup = ""  # one reader's shell: what a block sets holds for the blocks after it
for block in blocks:
    commands = []  # [command text, expected lines or None]
    heredoc = None  # the word that ends the here-document a command is in
    for line in block.splitlines():
        if heredoc is not None:
            commands[-1][0] += "\n" + line
            if line == heredoc:
                heredoc = None
        elif line.startswith("# ") and commands:
            commands[-1][1] = (commands[-1][1] or []) + [line[2:]]
        elif commands and commands[-1][0].endswith("\\"):
            commands[-1][0] = commands[-1][0][:-1] + line
        elif line.strip():
            commands.append([line, None])
            if (word := re.search(r"<<-?'?(\w+)'?", line)):
                heredoc = word.group(1)
    for command, expected in commands:
        if re.match(r"^(export )?[A-Za-z_]+=(\S+|\"[^\"]*\")(\s+#.*)?$", command):
            setup += command + "\n"
            continue
        run = subprocess.run(["bash", "-euo", "pipefail", "-c", setup + command], cwd=work,
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(f"fails ({run.returncode}): {command}\n{run.stderr}"); ok = False
        elif expected is not None and run.stdout.splitlines() != expected:
            print(f"prints {run.stdout.splitlines()}, the README shows {expected}: {command}"); ok = False
sys.exit(0 if ok else 1)
PY
}

a_zero_message_as_written() {
  local b out expected ok=0
  tr '\n' ' ' <"$root/README.md" | grep -qF 'a = 0 (drawn as its line, then its roots sought) "Floating point division by zero." when b > 0 and "Invalid floating point operation." when b ≤ 0' ||
    { echo "the README's sentence on a = 0 is not the one this check holds against the program"; return 1; }
  for b in 2 1 0.5 0 -0.5 -1; do
    out=$("$build/tools/kurvix-render" --figure parabola --field 0 --field "$b" --field 1 --png "$work/a0.png" |
      sed -n 's/^ERROR //p')
    if [[ $b == -* || $b == 0 ]]; then expected="Invalid floating point operation."; else expected="Floating point division by zero."; fi
    [[ $out == "$expected" ]] || { echo "a = 0, b = $b: '$out', the README says '$expected'"; ok=1; }
  done
  return $ok
}

check "scripts/run.sh builds every program the README names, where it says" run_builds_every_program
check "building kurvix-render builds the worksheet program it runs" worksheet_comes_with_render
check "the README's kurvix-render examples run and print what it shows" readme_examples_run
check "a parabola with a = 0 fails with the README's message for its b" a_zero_message_as_written
[[ -n "${KURVIX_CHECK_COUNTS:-}" ]] && echo "$passed $failed" >>"$KURVIX_CHECK_COUNTS"
echo "readme: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
