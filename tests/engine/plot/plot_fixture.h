#pragma once
// A plot wired to fakes: a frame of a chosen size, field texts in a map, the info memo as a
// vector, and a canvas that records its calls.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/recording_canvas.h"
#include "engine/plot/plot.h"

namespace kurvix::testing {

class FakeWindows : public PlotFrame,
                    public FieldTexts,
                    public InfoLines,
                    public EntryWindowActions {
  public:
    FakeWindows() {
        for (const FigureRow& figure : kFigures) {
            for (const EntryField& field : figure.fields)
                texts[{figure.window, std::string(field.name)}] = std::string(field.initialText);
        }
    }

    FrameBounds Bounds() const override { return frame; }
    std::string Text(EntryWindow window, std::size_t field) const override {
        const auto fields = FieldsOf(window);
        EXPECT_LT(field, fields.size()) << "no field in row " << field;
        if (field >= fields.size()) return {};
        reads.emplace_back(fields[field].name);
        return texts.at({window, std::string(fields[field].name)});
    }
    void Add(std::string_view line) override { info.emplace_back(line); }
    // The refused field is one of the window that pressed "Draw".
    void RefuseField(std::size_t field) override {
        refused.emplace_back(FieldsOf(pressed)[field].name);
    }
    void BringUpInfo() override { events.push_back("info@" + std::to_string(canvasCalls())); }

    // The texts of `window` in reading order, as it hands them to "Draw".
    std::vector<std::string> TextsOf(EntryWindow window) const {
        std::vector<std::string> result;
        for (const EntryField& field : FieldsOf(window))
            result.push_back(texts.at({window, std::string(field.name)}));
        return result;
    }

    // Fills the fields of `window` in reading order.
    void Type(EntryWindow window, std::vector<std::string> values) {
        const auto fields = FieldsOf(window);
        for (std::size_t i = 0; i < values.size() && i < fields.size(); ++i)
            texts[{window, std::string(fields[i].name)}] = std::move(values[i]);
    }

    std::function<std::size_t()> canvasCalls = [] { return std::size_t{0}; };

    FrameBounds frame{0, 0, 393, 353};
    std::map<std::pair<EntryWindow, std::string>, std::string> texts;
    mutable std::vector<std::string> reads;
    EntryWindow pressed = EntryWindow::Parabel;
    std::vector<std::string> info;
    std::vector<std::string> refused;
    std::vector<std::string> events;
};

struct Point {
    Coord x, y;
    friend bool operator==(const Point&, const Point&) = default;
};

// The polyline drawn after the grid: the points of the MoveTo/LineTo calls after the last
// "Pen clBlack".
inline std::vector<Point> CurveVertices(const std::vector<std::string>& calls) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == "Pen clBlack") start = i + 1;
    std::vector<Point> points;
    for (std::size_t i = start; i < calls.size(); ++i) {
        long long x = 0, y = 0;
        if (std::sscanf(calls[i].c_str(), "MoveTo %lld %lld", &x, &y) == 2 ||
            std::sscanf(calls[i].c_str(), "LineTo %lld %lld", &x, &y) == 2)
            points.push_back({x, y});
    }
    return points;
}

class PlotTest : public ::testing::Test {
  protected:
    PlotTest() {
        windows.canvasCalls = [this] { return canvas.Calls().size(); };
    }

    // "Draw" in `window` with the given texts, in reading order.
    void Draw(EntryWindow window, std::vector<std::string> values) {
        windows.Type(window, std::move(values));
        windows.pressed = window;
        plot.PressDraw(window, windows.TextsOf(window), windows);
    }

    void Repaint() {
        canvas.Clear();
        plot.FormPaint();
    }

    FakeWindows windows;
    RecordingCanvas canvas;
    Plot plot{canvas, windows, windows, windows};
};

}  // namespace kurvix::testing
