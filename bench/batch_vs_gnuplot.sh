#!/usr/bin/env bash
# 1000 PNG pictures of the example parabola y = x^2 - 3x + 2 (393 x 353, with its grid), each to
# a file of its own: one kurvix-render --batch run on every processor (the default), on two and
# on one thread, against 1000 kurvix-render processes and against gnuplot drawing the same
# pictures in one process (pngcairo, `set output` and `plot` for each picture). Each round runs
# all five one after the other into empty folders, so that they see the same load; the figures
# are the medians of the rounds' ratios. The clock is bash's own.
#   batch_vs_gnuplot.sh <kurvix-render> [rounds]      KURVIX_BATCH_SCENES: pictures (1000)
set -euo pipefail
render=$1
rounds=${2:-5}
scenes=${KURVIX_BATCH_SCENES:-1000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for ((i = 0; i < scenes; i++)); do
  echo "--figure parabola --field 1 --field -3 --field 2 --png $out/pictures/k$i.png"
done >"$out/batch.txt"
{
  echo "set terminal pngcairo size 393,353"
  echo "unset key"
  echo "set xrange [-4.9:4.9]"
  echo "set yrange [-4.4:4.4]"
  echo "set xtics 1"
  echo "set ytics 1"
  echo "set grid xtics ytics lc rgb '#808080' lt 1"
  echo "set xzeroaxis lt 1 lc rgb '#000000'"
  echo "set yzeroaxis lt 1 lc rgb '#000000'"
  for ((i = 0; i < scenes; i++)); do
    echo "set output '$out/pictures/g$i.png'"
    echo "plot x**2 - 3*x + 2 lc rgb '#000000' lw 1"
  done
  echo "unset output"
} >"$out/batch.gp"

processes() {
  for ((i = 0; i < scenes; i++)); do
    "$render" --figure parabola --field 1 --field -3 --field 2 --png "$out/pictures/s$i.png"
  done
}

# Wall time of a command in microseconds, in $took, into an empty folder of pictures.
time_us() {
  rm -rf "$out/pictures"
  mkdir "$out/pictures"
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  took=$((${end/./} - ${start/./}))
}

echo "load before: $(uptime)"
declare -A times
for ((r = 0; r < rounds; r++)); do
  time_us "$render" --batch "$out/batch.txt" && times[all]+=" $took"
  time_us "$render" --batch "$out/batch.txt" --jobs 2 && times[two]+=" $took"
  time_us "$render" --batch "$out/batch.txt" --jobs 1 && times[one]+=" $took"
  time_us processes && times[processes]+=" $took"
  time_us gnuplot "$out/batch.gp" && times[gnuplot]+=" $took"
  if [[ $r == 0 && $(find "$out/pictures" -name 'g*.png' | wc -l) != "$scenes" ]]; then
    echo "gnuplot did not write $scenes pictures" >&2
    exit 1
  fi
done
echo "load after:  $(uptime)"

# The median over the rounds of column a's time over column b's.
ratio() {
  paste <(tr ' ' '\n' <<<"${times[$1]# }") <(tr ' ' '\n' <<<"${times[$2]# }") |
    awk '{ print $1 / $2 }' | sort -g | awk '{ r[NR] = $1 } END { print r[int(NR / 2) + 1] }'
}
median_ms() {
  tr ' ' '\n' <<<"${times[$1]# }" | sort -n | awk '{ t[NR] = $1 } END { printf "%.0f", t[int(NR / 2) + 1] / 1000 }'
}
echo "$scenes pictures, median ms of $rounds rounds: batch $(median_ms all) (jobs $(nproc))," \
  "--jobs 2 $(median_ms two), --jobs 1 $(median_ms one), processes $(median_ms processes)," \
  "gnuplot batch $(median_ms gnuplot)"
awk -v p="$(ratio processes all)" -v g="$(ratio gnuplot all)" \
  'BEGIN { printf "processes / batch = %.1f (goal: at least 20), gnuplot batch / batch = %.1f (goal: at least 10)\n", p, g }'
awk -v p="$(ratio processes two)" -v g="$(ratio gnuplot two)" \
  'BEGIN { printf "with --jobs 2: processes / batch = %.1f, gnuplot batch / batch = %.1f\n", p, g }'
awk -v p="$(ratio processes one)" -v g="$(ratio gnuplot one)" -v a="$(ratio one all)" \
  'BEGIN { printf "with --jobs 1: processes / batch = %.1f, gnuplot batch / batch = %.1f; --jobs 1 / default = %.1f\n", p, g, a }'
