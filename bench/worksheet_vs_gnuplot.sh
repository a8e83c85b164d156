#!/usr/bin/env bash
# The worksheet of the example parabola y = x^2 - 3x + 2 (1 cm a unit, 300 dpi PNG) made by
# kurvix-render --style worksheet and the same kind of picture (grid every unit, numbered axes,
# title, smooth curve, the same pixel size) made by gnuplot's pngcairo terminal, each as a whole
# process, in pairs, one after the other, so that both see the same load; prints the median
# ratio. Then 20 worksheets as one 20-page PDF from one batch against 20 gnuplot runs (pdfcairo),
# and a worksheet run's start-up against the exact frame's (goal: at most 3 times): the hand-over
# to the worksheet program, its libraries (Cairo, FreeType, HarfBuzz) and its fonts. Given a
# second kurvix-render (another build, say of an earlier text stack), its start-up is measured
# in the same turns.
#   worksheet_vs_gnuplot.sh <kurvix-render> [pairs] [other kurvix-render]
set -euo pipefail
render=$1
runs=${2:-30}
other=${3:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
command -v gnuplot >/dev/null || { echo "worksheet_vs_gnuplot.sh: needs gnuplot" >&2; exit 2; }

# Wall time of a command in microseconds, in $took; bash's own clock, no timing process.
time_us() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  took=$((${end/./} - ${start/./}))
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$(($# / 2 + 1))p"; }

example=(--figure parabola --field 1 --field -3 --field 2 --style worksheet)
"$render" "${example[@]}" --png "$out/kurvix.png" >/dev/null
size=$(file "$out/kurvix.png" | sed -n 's/.*PNG image data, \([0-9]*\) x \([0-9]*\).*/\1,\2/p')

# What gnuplot needs for a school-style picture: about eight settings.
gnuplot_script() {  # terminal line, output file, formula, title
  cat <<GP
set terminal $1
set output '$2'
unset key
set title '$4' font 'Serif,15'
set xrange [-4.9:4.9]
set yrange [-4.4:4.4]
set size ratio -1
set xtics 1 axis
set ytics 1 axis
set grid xtics ytics lc rgb '#cccccc' lt 1
set xzeroaxis lt 1 lc rgb '#000000'
set yzeroaxis lt 1 lc rgb '#000000'
set border 0
set samples 1000
plot $3 lc rgb '#0d40b3' lw 2
GP
}
gnuplot_script "pngcairo size $size font 'Sans,8' fontscale 4.17" "$out/gnuplot.png" \
  'x**2 - 3*x + 2' 'y = x² − 3x + 2' >"$out/parabola.gp"

kurvix_times=()
gnuplot_times=()
for ((i = 0; i < runs; i++)); do
  time_us "$render" "${example[@]}" --png "$out/kurvix.png"
  kurvix_times+=("$took")
  time_us gnuplot "$out/parabola.gp"
  gnuplot_times+=("$took")
done
kurvix=$(median "${kurvix_times[@]}")
gnuplot=$(median "${gnuplot_times[@]}")
echo "worksheet PNG ${size/,/x} at 300 dpi: kurvix-render ${kurvix} us, gnuplot pngcairo" \
  "${gnuplot} us, median of $runs pairs"
awk -v k="$kurvix" -v g="$gnuplot" \
  'BEGIN { printf "gnuplot / kurvix-render = %.2f (goal: at least 3)\n", g / k }'

# 20 worksheets, c = -1 .. -20, as the pages of one PDF, against 20 gnuplot processes.
pages=20
for ((i = 1; i <= pages; i++)); do
  echo "--figure parabola --field 1 --field 0 --field -$i --style worksheet --pdf $out/book.pdf"
  gnuplot_script "pdfcairo size 11.3cm,12cm font 'Sans,8'" "$out/g$i.pdf" "x**2 - $i" \
    "y = x² − $i" >"$out/g$i.gp"
done >"$out/batch.txt"
gnuplot_pages() { for ((i = 1; i <= pages; i++)); do gnuplot "$out/g$i.gp"; done; }
batch_times=()
gnuplot_times=()
for ((i = 0; i < 5; i++)); do
  time_us "$render" --batch "$out/batch.txt"
  batch_times+=("$took")
  time_us gnuplot_pages
  gnuplot_times+=("$took")
done
batch=$(median "${batch_times[@]}")
gnuplot=$(median "${gnuplot_times[@]}")
echo "$pages-page worksheet PDF: one batch ${batch} us, $pages gnuplot pdfcairo runs ${gnuplot} us," \
  "median of 5 pairs"
awk -v k="$batch" -v g="$gnuplot" -v n="$pages" \
  'BEGIN { printf "%d gnuplot runs / one batch = %.2f (goal: at least 10)\n", n, g / k }'

# Start-up: the exact frame (which loads none of the libraries), a worksheet as small as can be
# (the libraries' start-up and little drawing) and the 300 dpi worksheet.
tiny_args=("${example[@]}" --size 41x41 --unit 1px --dpi 1 --png "$out/tiny.png")
exact_times=()
tiny_times=()
other_times=()
for ((i = 0; i < runs; i++)); do
  time_us "$render" --figure parabola --field 1 --field -3 --field 2 --png "$out/exact.png"
  exact_times+=("$took")
  time_us "$render" "${tiny_args[@]}" 2>/dev/null
  tiny_times+=("$took")
  if [[ -n $other ]]; then
    time_us "$other" "${tiny_args[@]}" 2>/dev/null
    other_times+=("$took")
  fi
done
exact=$(median "${exact_times[@]}")
tiny=$(median "${tiny_times[@]}")
echo "exact frame PNG ${exact} us; smallest worksheet PNG ${tiny} us: the hand-over, Cairo," \
  "FreeType, HarfBuzz and the fonts about $((tiny - exact)) us; the 300 dpi worksheet ${kurvix} us"
awk -v t="$tiny" -v e="$exact" \
  'BEGIN { printf "smallest worksheet / exact frame = %.2f (goal: at most 3)\n", t / e }'
if [[ -n $other ]]; then
  o=$(median "${other_times[@]}")
  awk -v o="$o" -v e="$exact" -v name="$other" \
    'BEGIN { printf "%s: smallest worksheet %d us, / exact frame = %.2f\n", name, o, o / e }'
fi
if command -v ldd >/dev/null; then
  if LD_DEBUG=files "$render" --figure line --png "$out/exact.png" 2>&1 |
    grep -qE 'libcairo|libharfbuzz|libfreetype|libpango|libfontconfig'; then
    echo "the exact frame loads Cairo, FreeType or HarfBuzz: it should not" >&2
    exit 1
  fi
  echo "the exact frame loads none of Cairo, FreeType and HarfBuzz"
fi
