#!/usr/bin/env bash
# A teacher's A4 sheet of 24 exercises, y = ax² + bx + c with their roots, in a student and a
# solution copy (48 panels, two PDFs), made by one kurvix-render batch, by one gnuplot run
# (multiplot, pdfcairo) and by one matplotlib script (PdfPages) drawing the same panels: a 4 cm
# square of -4..4 on both axes, a grid every unit, axes through 0 numbered every 2 units, the
# equation above it, and in the solution the curve with its roots marked and labelled. Each is
# timed as a whole process, one after the other in rounds, so that all three see the same load;
# prints the medians and the ratios against their goals.
#   sheet_vs_peers.sh <kurvix-render> [rounds]
set -euo pipefail
render=$1
rounds=${2:-7}
python=${KURVIX_PYTHON:-/usr/bin/python3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
command -v gnuplot >/dev/null || { echo "sheet_vs_peers.sh: needs gnuplot" >&2; exit 2; }
"$python" -c 'import matplotlib' 2>/dev/null ||
  { echo "sheet_vs_peers.sh: needs matplotlib for $python" >&2; exit 2; }

time_us() {  # wall time of a command in microseconds, in $took
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  took=$((${end/./} - ${start/./}))
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$(($# / 2 + 1))p"; }

# The 24 exercises: a(x - r1)(x - r2), a = 1 for the first twelve, -1/2 for the others.
roots=("-3 1" "-2 2" "-1 3" "0 2" "1 3" "-3 -1" "-2 1" "-1 1" "0 3" "-3 2" "-2 0" "1 2")
exercises=()
for ((i = 0; i < 24; i++)); do
  read -r r1 r2 <<<"${roots[i % 12]}"
  a=$([[ $i -lt 12 ]] && echo 1 || echo -0.5)
  exercises+=("$(awk -v a="$a" -v p="$r1" -v q="$r2" \
    'BEGIN { printf "%g %g %g %d %d", a, -a * (p + q), a * p * q, p, q }')")
done
title='Quadratic functions: find the roots'

# kurvix-render: one line an exercise.
for ((i = 0; i < 24; i++)); do
  read -r a b c _ _ <<<"${exercises[i]}"
  line="--figure parabola --field $a --field $b --field $c --range -4:4,-4:4 --unit 5mm"
  line+=" --style worksheet --sheet a4 --copy both --pdf $out/kurvix.pdf"
  [[ $i -eq 0 ]] && line+=" --title '$title' --name-line"
  echo "$line"
done >"$out/sheet.txt"

# The equation as a school writes it: y = -0.5x² + x + 1.5, with real minus signs.
caption() {  # a b c
  awk -v a="$1" -v b="$2" -v c="$3" 'function term(k, x, first) {
      if (k == 0) return ""
      s = (k < 0) ? (first ? "−" : " − ") : (first ? "" : " + ")
      m = (k < 0) ? -k : k
      return s ((m == 1 && x != "") ? "" : sprintf("%g", m)) x }
    BEGIN { t = term(a, "x²", 1); t = t term(b, "x", t == ""); t = t term(c, "", t == "")
      print "y = " (t == "" ? "0" : t) }'
}
subscript=("₁" "₂")

# gnuplot: the two copies in one run, each page one multiplot of 2 x 3 panels.
{
  echo "set terminal pdfcairo size 21cm,29.7cm font 'DejaVu Serif,8'"
  echo "unset key; set border 0"
  echo "set xrange [-4:4]; set yrange [-4:4]; set samples 400"
  echo "set xtics 2 axis nomirror; set ytics 2 axis nomirror; set mxtics 2; set mytics 2"
  echo "set format x '%h'; set format y '%h'"
  echo "set grid xtics ytics mxtics mytics lt 1 lc rgb '#cccccc' lw 0.5, lt 1 lc rgb '#cccccc' lw 0.5"
  echo "set xzeroaxis lt 1 lc rgb '#000000'; set yzeroaxis lt 1 lc rgb '#000000'"
  echo "set minussign"
  for copy in student solution; do
    echo "set output '$out/gnuplot-$copy.pdf'"
    for ((i = 0; i < 24; i++)); do
      read -r a b c r1 r2 <<<"${exercises[i]}"
      if ((i % 6 == 0)); then
        ((i > 0)) && echo "unset multiplot"
        echo "set multiplot"
        if ((i == 0)); then
          echo "set label 101 '$title' at screen 0.07,0.955 font 'DejaVu Serif:Bold,14'"
          echo "set label 102 'Name: ____________________   Date: __________' at screen 0.07,0.93 noenhanced"
        else
          echo "unset label 101; unset label 102"
        fi
      fi
      k=$((i % 6))
      # The plot area itself 4 cm square, where matplotlib's axes are.
      awk -v c=$((k % 2)) -v r=$((k / 2)) 'BEGIN { l = 0.12 + c * 0.42; b = 0.64 - r * 0.29
        printf "set lmargin at screen %g; set rmargin at screen %g\n", l, l + 4 / 21
        printf "set bmargin at screen %g; set tmargin at screen %g\n", b, b + 4 / 29.7 }'
      echo "set title '$(caption "$a" "$b" "$c")' font 'DejaVu Serif:Italic,10'"
      if [[ $copy == solution ]]; then
        n=0
        for r in $r1 $r2; do
          echo "set object $((n + 1)) circle at $r,0 size 0.12 fc rgb '#cc0000' fs solid front"
          echo "set label $((n + 1)) 'x${subscript[n]} = $r' at $r,0 offset 0.3,0.7 front"
          n=$((n + 1))
        done
        echo "plot $a*x**2 + $b*x + $c lc rgb '#0d40b3' lw 1.5"
        echo "unset object 1; unset object 2; unset label 1; unset label 2"
      else
        echo "plot 1/0"
      fi
    done
    echo "unset multiplot"
    echo "set output"
  done
} >"$out/sheet.gp"

# matplotlib: the same two copies from one script.
{
  cat <<PY
import matplotlib
matplotlib.use("pdf")
import matplotlib.pyplot as plt
from matplotlib.backends.backend_pdf import PdfPages
import numpy as np
plt.rcParams.update({"font.family": "DejaVu Serif", "font.size": 8, "pdf.fonttype": 42})
cm = 1 / 2.54
exercises = [
PY
  for ((i = 0; i < 24; i++)); do
    read -r a b c r1 r2 <<<"${exercises[i]}"
    echo "    ($a, $b, $c, ($r1, $r2), \"$(caption "$a" "$b" "$c")\"),"
  done
  cat <<PY
]
x = np.linspace(-4, 4, 400)
for copy in ("student", "solution"):
    with PdfPages("$out/matplotlib-%s.pdf" % copy) as pdf:
        for first in range(0, 24, 6):
            fig = plt.figure(figsize=(21 * cm, 29.7 * cm))
            if first == 0:
                fig.text(0.07, 0.955, "$title", fontsize=14, weight="bold")
                fig.text(0.07, 0.93, "Name: ____________________   Date: __________")
            for k, (a, b, c, roots, caption) in enumerate(exercises[first:first + 6]):
                ax = fig.add_axes([0.12 + (k % 2) * 0.42, 0.64 - (k // 2) * 0.29,
                                   4 / 21, 4 / 29.7])
                ax.set_xlim(-4, 4)
                ax.set_ylim(-4, 4)
                ax.set_aspect("equal")
                ax.set_xticks([-4, -2, 2, 4])
                ax.set_yticks([-4, -2, 2, 4])
                ax.set_xticks(range(-4, 5), minor=True)
                ax.set_yticks(range(-4, 5), minor=True)
                ax.grid(which="both", color="#cccccc", linewidth=0.5)
                for side in ("top", "right"):
                    ax.spines[side].set_visible(False)
                for side in ("left", "bottom"):
                    ax.spines[side].set_position("zero")
                ax.set_title(caption, style="italic", fontsize=10)
                if copy == "solution":
                    ax.plot(x, a * x * x + b * x + c, color="#0d40b3", linewidth=1.5)
                    ax.plot(roots, [0, 0], "o", color="#cc0000", markersize=3)
                    for n, r in enumerate(roots):
                        ax.annotate("x%s = %s" % ("₁₂"[n], str(r).replace("-", "−")), (r, 0),
                                    xytext=(3, 6), textcoords="offset points")
            pdf.savefig(fig)
            plt.close(fig)
PY
} >"$out/sheet.py"

# Each once first, to check that it makes its files (and to warm the caches alike).
"$render" --batch "$out/sheet.txt" >/dev/null 2>&1
gnuplot "$out/sheet.gp" 2>/dev/null
"$python" "$out/sheet.py"
for f in kurvix kurvix-solution gnuplot-student gnuplot-solution matplotlib-student matplotlib-solution; do
  [[ -s "$out/$f.pdf" ]] || { echo "sheet_vs_peers.sh: $f.pdf was not made" >&2; exit 1; }
done
pages() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }
echo "pages a copy: kurvix-render $(pages "$out/kurvix.pdf"), gnuplot" \
  "$(pages "$out/gnuplot-student.pdf"), matplotlib $(pages "$out/matplotlib-student.pdf")"
[[ -n "${KURVIX_SHEET_KEEP:-}" ]] && cp "$out"/*.pdf "$KURVIX_SHEET_KEEP"/

kurvix_times=() gnuplot_times=() matplotlib_times=()
for ((i = 0; i < rounds; i++)); do
  time_us "$render" --batch "$out/sheet.txt"
  kurvix_times+=("$took")
  time_us gnuplot "$out/sheet.gp"
  gnuplot_times+=("$took")
  time_us "$python" "$out/sheet.py"
  matplotlib_times+=("$took")
done
kurvix=$(median "${kurvix_times[@]}")
gnuplot=$(median "${gnuplot_times[@]}")
matplotlib=$(median "${matplotlib_times[@]}")
echo "24-exercise A4 sheet, both copies (48 panels): kurvix-render ${kurvix} us, gnuplot" \
  "${gnuplot} us, matplotlib ${matplotlib} us, median of $rounds rounds"
awk -v k="$kurvix" -v g="$gnuplot" -v m="$matplotlib" 'BEGIN {
  printf "gnuplot / kurvix-render = %.2f (goal: at least 5)\n", g / k
  printf "matplotlib / kurvix-render = %.2f (goal: at least 20)\n", m / k }'
