#!/usr/bin/env bash
# The example parabola y = x^2 - 3x + 2 on a 393 x 353 frame with its grid, written to PNG, by
# kurvix-render and by gnuplot (pngcairo), each as a whole process; prints the time ratio.
# The two run in pairs, one after the other, so that both see the same load on the machine; the
# clock is bash's own, so no timing process is counted.
# Then 1000 scenes in one --batch run against 1000 processes, and the memory of large runs.
#   render_vs_gnuplot.sh <kurvix-render> [pairs]      KURVIX_BATCH_SCENES: scenes (1000)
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

# Many scenes: the same picture 1000 times, in one --batch run and in 1000 processes.
scenes=${KURVIX_BATCH_SCENES:-1000}
for ((i = 0; i < scenes; i++)); do
  echo "--figure parabola --field 1 --field -3 --field 2 --png $out/b$i.png"
done >"$out/batch.txt"
time_us "$render" --batch "$out/batch.txt"
batch=$took
start=$EPOCHREALTIME
for ((i = 0; i < scenes; i++)); do
  "$render" --figure parabola --field 1 --field -3 --field 2 --png "$out/s$i.png" >/dev/null
done
end=$EPOCHREALTIME
separate=$((${end/./} - ${start/./}))
awk -v b="$batch" -v s="$separate" -v n="$scenes" \
  'BEGIN { printf "%d scenes: one batch %.0f ms, separate processes %.0f ms, ratio %.2f\n",
           n, b / 1000, s / 1000, s / b }'

# Memory: what a large PNG run takes beyond a 1x1 run, against what its size limit states
# (4 bytes a pixel, the fill's row, two index rows, 5 bytes a row).
peak_kib() { /usr/bin/time -f %M "$render" --figure parabola --field 1 --field -3 --field 2 \
  --repaint --size "$1" --png "$out/m.png" 2>&1 >/dev/null | tail -n 1; }
floor=$(peak_kib 1x1)
for size in 4000x3000 1000000x40 40x1000000; do
  w=${size%x*} h=${size#*x}
  awk -v p="$(peak_kib "$size")" -v f="$floor" -v w="$w" -v h="$h" -v s="$size" \
    'BEGIN { stated = (4 * w * h + 4 * w + 2 * (w + 1) + 5 * h) / 1024;
             printf "peak memory at %s beyond 1x1 / stated = %.3f (goal: at most 1.05)\n",
                    s, (p - f) / stated }'
done
