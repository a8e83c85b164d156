#!/usr/bin/env bash
# Builds in release mode and prints the performance record: engine benchmarks, start-up and
# memory of the program against a bare Qt window, and kurvix-render against gnuplot (and a
# worksheet sheet against matplotlib).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" bench
build=$root/build-release
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release

echo "== engine"
"$build/bench/kurvix_bench" --benchmark_min_time=0.3 --benchmark_repetitions=7
# The same benchmarks with the software extended arithmetic (the path of processors without the
# x87 format), against the same floors measured in that run.
soft=$root/build-release-soft
cmake -S "$root" -B "$soft" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKURVIX_SOFT_EXTENDED=ON \
  -DKURVIX_WINDOWS=OFF >/dev/null
cmake --build "$soft" --target kurvix_bench
echo "== engine, software extended arithmetic"
"$soft/bench/kurvix_bench" --benchmark_min_time=0.3 --benchmark_repetitions=7
echo "== start-up and memory"
"$root/bench/startup/measure.sh" "$build/app/kurvix" "$build/bench/startup/bare_window"
echo "== kurvix-render against gnuplot"
"$root/bench/render_vs_gnuplot.sh" "$build/tools/kurvix-render"
echo "== kurvix-render --batch on every core against processes and a gnuplot batch"
"$root/bench/batch_vs_gnuplot.sh" "$build/tools/kurvix-render"
echo "== worksheets against gnuplot"
"$root/bench/worksheet_vs_gnuplot.sh" "$build/tools/kurvix-render"
echo "== a 24-exercise sheet in both copies against gnuplot and matplotlib"
"$root/bench/sheet_vs_peers.sh" "$build/tools/kurvix-render"
echo "== the page: its size and its first frame against a bare page with a canvas"
"$root/bench/web/measure.sh"
