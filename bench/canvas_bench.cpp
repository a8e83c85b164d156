// The raster canvas on a 1920 x 1080 buffer. The whole-buffer figures also give "x_memset", their
// time over a plain memset of the same buffer measured alongside them: the floor a full repaint
// is held against (it must stay within 2x of it). The far line and the huge ellipse give the
// pixels they light, which is all they may cost.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/canvas/raster_canvas.h"

namespace kurvix {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs `body` once per iteration, each time right after a memset of `pixels` (the canvas's own
// buffer, so both work on the same warm memory), and reports the body's time (manual time) and
// its ratio to the memsets' ("x_memset").
template <class Body>
void MeasureAgainstMemset(benchmark::State& state, std::uint32_t* pixels, Body body) {
    double floor = 0, work = 0;
    int value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::memset(pixels, ++value & 0xFF, std::size_t(kWidth) * kHeight * sizeof *pixels);
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        body();
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        floor += Seconds(middle - start);
        work += Seconds(end - middle);
        state.SetIterationTime(Seconds(end - middle));
    }
    state.counters["x_memset"] = work / floor;
}

void BM_Memset(benchmark::State& state) {
    std::vector<std::uint32_t> buffer(std::size_t(kWidth) * kHeight);
    int value = 0;
    MeasureAgainstMemset(state, buffer.data(), [&] {
        std::memset(buffer.data(), ++value & 0xFF, buffer.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(buffer.data());
    });
}
BENCHMARK(BM_Memset)->UseManualTime();

void BM_FillRectWholeBuffer(benchmark::State& state) {
    RasterCanvas canvas(kWidth, kHeight);
    MeasureAgainstMemset(state, canvas.Pixels(), [&] {
        canvas.FillRect({0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(canvas.Pixels());  // a large fill is written when read
    });
}
BENCHMARK(BM_FillRectWholeBuffer)->UseManualTime();

// What a repaint of a full-screen plot asks of the canvas: the cleared frame, axes and grid
// every 40 pixels, a 1601-vertex parabola y = x^2 that leaves the screen by thousands of
// pixels, and the frame's outline.
void BM_FullRepaint(benchmark::State& state) {
    RasterCanvas canvas(kWidth, kHeight);
    const Coord cx = kWidth / 2, cy = kHeight / 2;
    std::vector<Coord> rows;
    for (Coord x = -800; x <= 800; ++x) rows.push_back(cy - std::llround(x * x / 40.0));
    MeasureAgainstMemset(state, canvas.Pixels(), [&] {
        canvas.SetBrushColor(clBtnFace);
        canvas.FillRect({1, 1, kWidth - 1, kHeight - 1});
        canvas.MoveTo(cx, 0);
        canvas.LineTo(cx, kHeight);
        canvas.MoveTo(0, cy);
        canvas.LineTo(kWidth, cy);
        canvas.SetPenColor(clGray);
        for (Coord d = 40; d <= kWidth / 2; d += 40) {
            canvas.MoveTo(cx - d, 1);
            canvas.LineTo(cx - d, kHeight);
            canvas.MoveTo(cx + d, 1);
            canvas.LineTo(cx + d, kHeight);
        }
        for (Coord d = 40; d <= kHeight / 2; d += 40) {
            canvas.MoveTo(0, cy - d);
            canvas.LineTo(kWidth - 1, cy - d);
            canvas.MoveTo(0, cy + d);
            canvas.LineTo(kWidth - 1, cy + d);
        }
        canvas.SetPenColor(clBlack);
        canvas.MoveTo(cx - 800, rows[0]);
        for (std::size_t i = 1; i < rows.size(); ++i) canvas.LineTo(cx - 800 + Coord(i), rows[i]);
        canvas.DrawLoweredBevel({0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(canvas.Pixels());
    });
}
BENCHMARK(BM_FullRepaint)->UseManualTime();

// Slope 10^6 with both ends 10^12 rows off the buffer: crossing it, and passing beside it.
void BM_SteepFarLineCrossing(benchmark::State& state) {
    RasterCanvas canvas(kWidth, kHeight);
    for (auto _ : state) {
        canvas.MoveTo(kWidth / 2 - 1'000'000, -1'000'000'000'000);
        canvas.LineTo(kWidth / 2 + 1'000'000, 1'000'000'000'000);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = double(canvas.PixelCount()) / double(state.iterations());
}
BENCHMARK(BM_SteepFarLineCrossing);

void BM_SteepFarLineBeside(benchmark::State& state) {
    RasterCanvas canvas(kWidth, kHeight);
    for (auto _ : state) {
        canvas.MoveTo(-5'000'000, -1'000'000'000'000);
        canvas.LineTo(-3'000'000, 1'000'000'000'000);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = double(canvas.PixelCount()) / double(state.iterations());
}
BENCHMARK(BM_SteepFarLineBeside);

// An ellipse 10^11 pixels wide whose rim crosses the buffer at a slant.
void BM_HugeEllipse(benchmark::State& state) {
    RasterCanvas canvas(kWidth, kHeight);
    constexpr Coord kA = 50'000'000'000, kB = 30'000'000'000;
    const Coord cx = kWidth / 2 - Coord(kA / std::sqrt(2.0L));
    const Coord cy = kHeight / 2 + Coord(kB / std::sqrt(2.0L));
    for (auto _ : state) {
        canvas.Arc(cx - kA, cy - kB, cx + kA, cy + kB, 400, 400, 400, 400);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = double(canvas.PixelCount()) / double(state.iterations());
}
BENCHMARK(BM_HugeEllipse);

}  // namespace
}  // namespace kurvix
