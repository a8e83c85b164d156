#include "worksheet/output.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "worksheet/draw.h"
#include "worksheet/markup_text.h"
#include "worksheet/page.h"
#include "worksheet/png.h"

namespace kurvix {
namespace {

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
    (*static_cast<const ByteSink*>(closure))(
        std::string_view(reinterpret_cast<const char*>(data), length));
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The PDF's creation date, the one part of it that would differ between two runs of one
// command: the time SOURCE_DATE_EPOCH gives (seconds since 1970, as reproducible builds set it),
// in ISO 8601; otherwise, or where it is not such a number, none at all, so that one command
// gives the same file every time and on every machine. A worksheet's content is its command's;
// the hour it was drawn at is not part of it.
std::string CreationDate() {
    const char* const epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch) return {};
    long long seconds = -1;
    const char* const end = epoch + std::char_traits<char>::length(epoch);
    const auto [last, error] = std::from_chars(epoch, end, seconds);
    // Up to the end of year 9999, the last a PDF date can hold.
    if (error != std::errc() || last != end || seconds < 0 || seconds > 253402300799) return {};
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(seconds)};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return text;
}

// More pixels or inches than any picture has, and far from overflowing a long long (a long
// has 32 bits on Windows): a larger size is taken for this one, which the size check refuses.
constexpr long long kBeyond = 1000000000000000;

long long Pixels(double points, int dpi) {
    const double pixels = std::ceil(points * dpi / 72 - 1e-9);
    return pixels < double(kBeyond) ? std::llround(pixels) : kBeyond;
}

// A side in pixels or inches, as the messages give it.
std::string Side(double side) {
    return side < double(kBeyond) ? std::to_string(std::llround(side))
                                  : ">" + std::to_string(kBeyond - 1);
}

std::string Failure(cairo_status_t status) {
    return std::string("cairo: ") + cairo_status_to_string(status);
}

// Empty when a page of this size can be drawn as a PNG at `dpi` (`png`) or as a page of a
// PDF or SVG; otherwise why not.
std::string SizeError(const WorksheetDrawing& page, int dpi, bool png) {
    if (png) {
        const long long w = Pixels(page.width, dpi), h = Pixels(page.height, dpi);
        if (std::max(w, h) > kMaxWorksheetSide || w * h > kMaxWorksheetPixels)
            return "the worksheet would be " + Side(double(w)) + "x" + Side(double(h)) +
                   " pixels; a PNG is at most " + std::to_string(kMaxWorksheetSide) +
                   " pixels a side and " + std::to_string(kMaxWorksheetPixels >> 20) +
                   " Mi pixels (a smaller --unit, --dpi or --size)";
        return {};
    }
    if (std::max(page.width, page.height) > kMaxPageSide)
        return "the worksheet would be " + Side(page.width / 72) + "x" + Side(page.height / 72) +
               " inches; a page is at most 200 inches a side (a smaller --unit or --size)";
    return {};
}

}  // namespace

std::string CheckWorksheetSize(const WorksheetSize& size, bool png) {
    const WorksheetPage page = LayOutPage(size.plane, UnitPoints(size.unit, size.dpi, png), 0);
    return SizeError({page.width, page.height, {}}, size.dpi, png);
}

WorksheetPage WorksheetPageFor(const WorksheetExercise& exercise, const WorksheetSize& size,
                               bool png) {
    return LayOutPage(size.plane, UnitPoints(size.unit, size.dpi, png), CaptionWidth(exercise),
                      int(exercise.figures.size()));
}

WorksheetDrawing WorksheetOf(const WorksheetExercise& exercise, const WorksheetPage& page,
                             DrawForm form) {
    return {page.width, page.height,
            [&exercise, page, form](cairo_t* cr, std::vector<PlacedText>* texts) {
                DrawWorksheet(cr, page, exercise, form, texts);
            }};
}

std::string WriteWorksheetPng(const WorksheetExercise& exercise, const WorksheetSize& size,
                              DrawForm form, const ByteSink& sink) {
    return WriteDrawingPng(WorksheetOf(exercise, WorksheetPageFor(exercise, size, true), form),
                           size.dpi, !form.background, sink);
}

std::string WriteWorksheetSvg(const WorksheetExercise& exercise, const WorksheetSize& size,
                              DrawForm form, const ByteSink& sink) {
    return WriteDrawingSvg(WorksheetOf(exercise, WorksheetPageFor(exercise, size, false), form),
                           sink);
}

std::string WriteDrawingPng(const WorksheetDrawing& page, int dpi, bool transparent,
                            const ByteSink& sink) {
    if (std::string error = SizeError(page, dpi, true); !error.empty()) return error;
    // Drawn once as vector operations in the PNG's pixels, then played back strip by strip. The
    // recording has the picture's own pixel size: played back one to one it is drawn, not
    // resampled.
    const double scale = dpi / 72.0;
    const int width = int(Pixels(page.width, dpi)), height = int(Pixels(page.height, dpi));
    const cairo_rectangle_t extents{0, 0, double(width), double(height)};
    cairo_surface_t* recording = cairo_recording_surface_create(
        transparent ? CAIRO_CONTENT_COLOR_ALPHA : CAIRO_CONTENT_COLOR, &extents);
    cairo_t* cr = cairo_create(recording);
    // Curves are flattened into the pixels within 0.01 of a pixel, the bound the ellipse's
    // pieces keep (Cairo's default is 0.1).
    cairo_set_tolerance(cr, 0.01);
    cairo_scale(cr, scale, scale);
    page.draw(cr, nullptr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS) {
        WriteRgbPng(
            width, height,
            [&](int first, int rows, unsigned char* pixels, int stride) {
                cairo_surface_t* strip = cairo_image_surface_create_for_data(
                    pixels, transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, rows,
                    stride);
                cairo_t* s = cairo_create(strip);
                if (transparent) {
                    cairo_set_operator(s, CAIRO_OPERATOR_CLEAR);
                    cairo_paint(s);
                    cairo_set_operator(s, CAIRO_OPERATOR_OVER);
                }
                cairo_set_source_surface(s, recording, 0, -first);
                cairo_paint(s);
                if (status == CAIRO_STATUS_SUCCESS) status = cairo_status(s);
                cairo_destroy(s);
                cairo_surface_finish(strip);
                cairo_surface_destroy(strip);
            },
            sink, PngForm{dpi, transparent});
    }
    cairo_surface_destroy(recording);
    return status == CAIRO_STATUS_SUCCESS ? std::string() : Failure(status);
}

namespace {

// Cairo names an SVG's drawing after a count of every surface the process has made, so that
// one picture would read differently by its place in a batch, or by which thread drew first:
// the name is made that of the document's first and only drawing.
void NameTheDrawing(std::string& document) {
    static constexpr std::string_view kGroup = "<g id=\"surface";
    const std::size_t at = document.find(kGroup);
    if (at == std::string::npos) return;
    const std::size_t digits = at + kGroup.size();
    const std::size_t end = document.find('"', digits);
    if (end == std::string::npos || end == digits) return;
    const std::string name = "surface" + document.substr(digits, end - digits) + "\"";
    for (const char* before : {"\"", "#"}) {
        const std::string from = before + name, to = std::string(before) + "surface1\"";
        for (std::size_t i = 0; (i = document.find(from, i)) != std::string::npos; i += to.size())
            document.replace(i, from.size(), to);
    }
}

}  // namespace

std::string WriteDrawingSvg(const WorksheetDrawing& page, const ByteSink& sink) {
    if (std::string error = SizeError(page, 0, false); !error.empty()) return error;
    std::string document;
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(AppendToString, &document, page.width, page.height);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
    cairo_t* cr = cairo_create(surface);
    std::vector<PlacedText> texts;
    page.draw(cr, &texts);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return Failure(status);

    // Cairo draws the letters as outlines; the texts go on top as invisible text as well, so
    // that they can be searched, selected and read out.
    std::string layer = "<g fill=\"none\" stroke=\"none\">\n";
    for (const PlacedText& t : texts) {
        char place[96];
        std::snprintf(place, sizeof place, "<text x=\"%.3f\" y=\"%.3f\" font-size=\"%.2f\"%s>", t.x,
                      t.baseline, t.size, t.italic ? " font-style=\"italic\"" : "");
        layer += place + EscapedXml(t.text) + "</text>\n";
    }
    layer += "</g>\n";
    NameTheDrawing(document);
    const std::size_t end = document.rfind("</svg>");
    if (end == std::string::npos) return "cairo: the SVG document has no end";
    document.insert(end, layer);
    sink(document);
    return {};
}

struct WorksheetPdf::Surface {
    cairo_surface_t* pdf = nullptr;
};

WorksheetPdf::WorksheetPdf(ByteSink sink) : sink_(std::move(sink)) {}

WorksheetPdf::~WorksheetPdf() {
    if (surface_ && surface_->pdf) cairo_surface_destroy(surface_->pdf);
}

void WorksheetPdf::AddPage(const WorksheetExercise& exercise, const WorksheetSize& size,
                           DrawForm form) {
    AddPage(WorksheetOf(exercise, WorksheetPageFor(exercise, size, false), form));
}

void WorksheetPdf::AddPage(const WorksheetDrawing& page) {
    if (!surface_) {
        surface_ = std::make_unique<Surface>();
        surface_->pdf =
            cairo_pdf_surface_create_for_stream(WriteToSink, &sink_, page.width, page.height);
        cairo_pdf_surface_set_metadata(surface_->pdf, CAIRO_PDF_METADATA_CREATOR, "Kurvix");
        // An empty date is none: Cairo then leaves out the one it would take from the clock.
        cairo_pdf_surface_set_metadata(surface_->pdf, CAIRO_PDF_METADATA_CREATE_DATE,
                                       CreationDate().c_str());
    } else {
        cairo_pdf_surface_set_size(surface_->pdf, page.width, page.height);
    }
    cairo_t* cr = cairo_create(surface_->pdf);
    page.draw(cr, nullptr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    ++pages_;
}

std::string WorksheetPdf::Finish() {
    if (!surface_) return "no page was drawn";
    cairo_surface_finish(surface_->pdf);
    const cairo_status_t status = cairo_surface_status(surface_->pdf);
    cairo_surface_destroy(surface_->pdf);
    surface_->pdf = nullptr;
    return status == CAIRO_STATUS_SUCCESS ? std::string() : Failure(status);
}

}  // namespace kurvix
