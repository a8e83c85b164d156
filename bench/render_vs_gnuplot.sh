#!/usr/bin/env bash
# The example parabola y = x^2 - 3x + 2 on a 393 x 353 frame with its grid, written to PNG, by
# kurvix-render and by gnuplot (pngcairo), each as a whole process; prints the time ratio.
#   render_vs_gnuplot.sh <kurvix-render> [runs]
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

# Median wall time of a command, in microseconds.
median_us() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p"
}

kurvix=$(median_us "$render" --figure parabola --field 1 --field -3 --field 2 --png "$out/kurvix.png")
gnuplot=$(median_us gnuplot "$out/parabola.gp")
echo "kurvix-render: ${kurvix} us, gnuplot: ${gnuplot} us (median of $runs runs each)"
awk -v k="$kurvix" -v g="$gnuplot" \
  'BEGIN { printf "gnuplot / kurvix-render = %.2f (goal: at least 3)\n", g / k }'
