#pragma once
// A worksheet written as a PNG, an SVG or pages of a PDF. The bytes go to a sink, so that the
// caller decides how files are written; nothing here opens a file.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "scene/render_options.h"
#include "worksheet/draw.h"
#include "worksheet/geometry.h"

namespace kurvix {

using ByteSink = std::function<void(std::string_view)>;

// What a worksheet is drawn for: the part of the plane and the size on paper.
struct WorksheetSize {
    PlaneBox plane;
    PaperLength unit;
    int dpi = 300;
};

// The largest PNG side and pixel count, and the largest PDF or SVG page side in points (200
// inches, the most a PDF page may be).
inline constexpr long kMaxWorksheetSide = 32767;
inline constexpr long long kMaxWorksheetPixels = 128LL << 20;
inline constexpr double kMaxPageSide = 14400;

// Empty when a worksheet of this size can be drawn as a PNG (`png`) or as a page; otherwise the
// one-line reason, before anything is drawn. A caption wider than the plane may still make the
// page too large, which the writing reports.
std::string CheckWorksheetSize(const WorksheetSize& size, bool png);

// A picture in points: its size, and how it is drawn onto a context whose user space is it
// (adding its texts to the list when given).
struct WorksheetDrawing {
    double width = 0, height = 0;
    std::function<void(cairo_t*, std::vector<PlacedText>*)> draw;
};

// The page of a worksheet of its own.
WorksheetPage WorksheetPageFor(const WorksheetExercise& exercise, const WorksheetSize& size,
                               bool png);
WorksheetDrawing WorksheetOf(const WorksheetExercise& exercise, const WorksheetPage& page,
                             DrawForm form);

// Each writes the whole file to `sink`; empty, or the one-line message of a failure. The PNG
// carries its resolution; it keeps transparency where the drawing paints no background.
std::string WriteDrawingPng(const WorksheetDrawing& drawing, int dpi, bool transparent,
                            const ByteSink& sink);
std::string WriteDrawingSvg(const WorksheetDrawing& drawing, const ByteSink& sink);

// A worksheet of its own, the exercise's page drawn at `size`.
std::string WriteWorksheetPng(const WorksheetExercise& exercise, const WorksheetSize& size,
                              DrawForm form, const ByteSink& sink);
std::string WriteWorksheetSvg(const WorksheetExercise& exercise, const WorksheetSize& size,
                              DrawForm form, const ByteSink& sink);

// A PDF of one page a worksheet, written to its sink as the pages are added and finished by
// Finish.
class WorksheetPdf {
  public:
    explicit WorksheetPdf(ByteSink sink);
    ~WorksheetPdf();
    WorksheetPdf(const WorksheetPdf&) = delete;
    WorksheetPdf& operator=(const WorksheetPdf&) = delete;

    void AddPage(const WorksheetExercise& exercise, const WorksheetSize& size, DrawForm form);
    void AddPage(const WorksheetDrawing& drawing);
    int Pages() const { return pages_; }
    // Empty, or the one-line message of a failure.
    std::string Finish();

  private:
    struct Surface;
    ByteSink sink_;
    std::unique_ptr<Surface> surface_;
    int pages_ = 0;
};

}  // namespace kurvix
