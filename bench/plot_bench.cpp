// Repaint cost of the plot on a full-HD raster, against writing every pixel once.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/ratio_report.h"
#include "engine/arithmetic/extended_path.h"
#include "engine/canvas/raster_canvas.h"
#include "engine/plot/paint_main_window.h"
#include "engine/plot/plot.h"
#include "scene/render_scene.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

class Windows : public kurvix::PlotFrame,
                public kurvix::FieldTexts,
                public kurvix::InfoLines,
                public kurvix::EntryWindowActions {
  public:
    explicit Windows(std::vector<std::string> texts) : texts_(std::move(texts)) {}
    kurvix::FrameBounds Bounds() const override { return {0, 0, kWidth, kHeight}; }
    std::string Text(kurvix::EntryWindow, std::size_t field) const override {
        return field < texts_.size() ? texts_[field] : "1";
    }
    void Add(std::string_view) override {}
    void RefuseField(std::size_t) override {}
    void BringUpInfo() override {}

    const std::vector<std::string>& Texts() const { return texts_; }

  private:
    std::vector<std::string> texts_;
};

void BM_MemsetFrame(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (auto _ : state) {
        std::memset(pixels.data(), 0xF0, pixels.size() * sizeof(pixels[0]));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetFrame);

// The main window's repaint: the paint handler, then the frame's outline. Each repaint follows a
// memset of the same frame, timed apart, so that the two meet the same state of a shared machine;
// "x_memset" is their ratio, the repaint's time is the benchmark's.
void Repaint(benchmark::State& state, kurvix::EntryWindow window, std::vector<std::string> texts) {
    using Clock = std::chrono::steady_clock;
    kurvix::RasterCanvas canvas(kWidth, kHeight);
    Windows windows(std::move(texts));
    kurvix::Plot plot(canvas, windows, windows, windows);
    plot.PressDraw(window, windows.Texts(), windows);
    std::uint32_t* const frame = canvas.Pixels();
    double floor = 0, work = 0;
    int value = 0;
    const std::uint64_t before = kurvix::bench::AllocationCount();
    for (auto _ : state) {
        const auto start = Clock::now();
        std::memset(frame, ++value & 0xFF, std::size_t(kWidth) * kHeight * sizeof *frame);
        benchmark::DoNotOptimize(frame);
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        kurvix::PaintMainWindow([&] { plot.FormPaint(); }, windows, canvas);
        benchmark::DoNotOptimize(canvas.Pixels());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        floor += std::chrono::duration<double>(middle - start).count();
        work += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    // A repaint allocates nothing; the counter shows it.
    const double allocations =
        double(kurvix::bench::AllocationCount() - before) / double(state.iterations());
    state.counters["allocs/repaint"] = allocations;
    state.counters["x_memset"] = work / floor;
}

void BM_RepaintParabola(benchmark::State& state) {
    Repaint(state, kurvix::EntryWindow::Parabel, {"1", "-3", "2"});
}
BENCHMARK(BM_RepaintParabola)->UseManualTime();

void BM_RepaintSteepLine(benchmark::State& state) {
    Repaint(state, kurvix::EntryWindow::Line, {"1000000", "0"});
}
BENCHMARK(BM_RepaintSteepLine)->UseManualTime();

void BM_RepaintSteepParabola(benchmark::State& state) {
    Repaint(state, kurvix::EntryWindow::Parabel, {"100", "0", "0"});
}
BENCHMARK(BM_RepaintSteepParabola)->UseManualTime();

void BM_RepaintEllipse(benchmark::State& state) {
    Repaint(state, kurvix::EntryWindow::Ellipse, {"3", "2"});
}
BENCHMARK(BM_RepaintEllipse)->UseManualTime();

// A whole scene as the scene fuzzer runs it: "Draw" and a repaint on a surface kept from scene to
// scene. The repaint's fill finds the fill of "Draw" still waiting and drops it.
kurvix::RenderOptions SceneOptions(int width, int height) {
    kurvix::RenderOptions options;
    options.window = kurvix::EntryWindow::Parabel;
    options.fields = {"1", "-3", "2"};
    options.width = width;
    options.height = height;
    options.repaint = true;
    return options;
}

void RunScene(const kurvix::RenderOptions& options, kurvix::RasterCanvas& surface) {
    kurvix::RenderScene scene(
        options, [](std::string_view) {}, &surface);
    scene.Run();
    benchmark::DoNotOptimize(surface.Pixels());
}

// Where half the width is a multiple of 40 (1920, 4000), the outermost pair of grid lines lands on
// the rim, column 0, beside the fill; one pixel narrower is the typical case. Each scene of that
// width runs beside one of its neighbour, timed apart: "x_neighbour" is their ratio.
void SceneAgainstNeighbour(benchmark::State& state, int width, int height) {
    using Clock = std::chrono::steady_clock;
    const kurvix::RenderOptions options = SceneOptions(width, height);
    const kurvix::RenderOptions neighbour = SceneOptions(width - 1, height);
    kurvix::RasterCanvas surface(width, height), neighbourSurface(width - 1, height);
    double floor = 0, work = 0;
    bool neighbourFirst =
        false;  // taking turns, so that neither finds the caches as the other left them
    for (auto _ : state) {
        neighbourFirst = !neighbourFirst;
        const auto timed = [](const kurvix::RenderOptions& o, kurvix::RasterCanvas& c) {
            const auto start = Clock::now();
            RunScene(o, c);
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        double before = 0;
        if (neighbourFirst) before = timed(neighbour, neighbourSurface);
        const double seconds = timed(options, surface);
        floor += neighbourFirst ? before : timed(neighbour, neighbourSurface);
        work += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["x_neighbour"] = work / floor;
}

// The largest frame the fuzzer used to draw.
void BM_SceneOnLargestFrame(benchmark::State& state) {
    SceneAgainstNeighbour(state, 4000, 3000);
}
BENCHMARK(BM_SceneOnLargestFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Scene1920x1080(benchmark::State& state) {
    SceneAgainstNeighbour(state, 1920, 1080);
}
BENCHMARK(BM_Scene1920x1080)->UseManualTime()->Unit(benchmark::kMillisecond);

// What five runs of five reach on a shared machine under load; the software arithmetic, for
// processors without the x87 format, spends more on the curve's samples.
#if defined(KURVIX_EXTENDED_IN_SOFTWARE)
constexpr double kRepaintGoal = 2.04;
#else
constexpr double kRepaintGoal = 1.7;
#endif

}  // namespace

int main(int argc, char** argv) {
    using kurvix::bench::Ratio;
    return kurvix::bench::RunAndReportRatios(
        argc, argv,
        {
            Ratio{"full repaint 1920x1080 / memset of the frame", "BM_RepaintParabola",
                  "BM_MemsetFrame", kRepaintGoal, "x_memset"},
            Ratio{"repaint of a line of slope 1e6 / repaint of y = x^2 - 3x + 2",
                  "BM_RepaintSteepLine", "BM_RepaintParabola", 1.25, "x_memset", true},
            Ratio{"repaint of a parabola with a = 100 / repaint of y = x^2 - 3x + 2",
                  "BM_RepaintSteepParabola", "BM_RepaintParabola", 1.25, "x_memset", true},
            Ratio{"Draw and repaint at 1920x1080 (grid line on column 0) / at 1919x1080",
                  "BM_Scene1920x1080", "BM_Scene1919x1080", 1.1, "x_neighbour"},
            Ratio{"Draw and repaint at 4000x3000 (grid line on column 0) / at 3999x3000",
                  "BM_SceneOnLargestFrame", "BM_Scene3999x3000", 1.2, "x_neighbour"},
        });
}
