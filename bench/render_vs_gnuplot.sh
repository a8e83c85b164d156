#!/usr/bin/env bash
# The example parabola y = x^2 - 3x + 2 on a 393 x 353 frame with its grid, written to PNG, by
# kurvix-render and by gnuplot (pngcairo), each as a whole process; prints the time ratio.
# The two run in pairs, one after the other, so that both see the same load on the machine; the
# clock is bash's own, so no timing process is counted.
#   render_vs_gnuplot.sh <kurvix-render> [pairs]
set -euo pipefail
render=$1
runs=${2:-30}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cat >"$out/parabola.gp" <<GP
set terminal pngcairo size 393,353
set output '$out/gnuplot.png'
unset key
set xrange [-4.9:4.9]
set yrange [-4.4:4.4]
set xtics 1
set ytics 1
set grid xtics ytics lc rgb '#808080' lt 1
set xzeroaxis lt 1 lc rgb '#000000'
set yzeroaxis lt 1 lc rgb '#000000'
plot x**2 - 3*x + 2 lc rgb '#000000' lw 1
GP

# Wall time of a command in microseconds, in $took.
time_us() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  took=$((${end/./} - ${start/./}))
}

kurvix_times=()
gnuplot_times=()
for ((i = 0; i < runs; i++)); do
  time_us "$render" --figure parabola --field 1 --field -3 --field 2 --png "$out/kurvix.png"
  kurvix_times+=("$took")
  time_us gnuplot "$out/parabola.gp"
  gnuplot_times+=("$took")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(($# / 2 + 1))p"; }
kurvix=$(median "${kurvix_times[@]}")
gnuplot=$(median "${gnuplot_times[@]}")
echo "kurvix-render: ${kurvix} us ($(stat -c %s "$out/kurvix.png") bytes), gnuplot: ${gnuplot} us" \
  "($(stat -c %s "$out/gnuplot.png") bytes), median of $runs pairs"
awk -v k="$kurvix" -v g="$gnuplot" \
  'BEGIN { printf "gnuplot / kurvix-render = %.2f (goal: at least 10)\n", g / k }'
