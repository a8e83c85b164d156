/*
 * Runs the plot engine for the page, with the session itself playing the frame, the field texts,
 * the info lines and the entry window that the engine calls back into. A paint or a draw goes
 * through Guarded into plot_, whose drawing passes through echo_ into raster_. What the engine
 * reports meanwhile is appended to events_ in the order it happens, and waits there for
 * TakeEvents. Rgba converts the raster's current pixels on request.
 */
#include "web/session.h"

#include <bit>

#include "engine/arithmetic/math_errors.h"
#include "engine/plot/paint_main_window.h"

namespace kurvix::web {

// The raster starts at 0 by 0, so there are no pixels until the first Resize. echo_ keeps a
// reference to this session, which must therefore stay at its address.
Session::Session() : raster_(0, 0), echo_(*this), plot_(echo_, *this, *this, *this) {
    // The window's enum value is the index into texts_, whose size rests on Ellipse being the last
    // enumerator.
    for (std::size_t w = 0; w < texts_.size(); ++w) {
        for (const EntryField& field : FieldsOf(EntryWindow(w)))
            texts_[w].emplace_back(field.initialText);
    }
}

void Session::SetText(EntryWindow window, std::size_t field, std::string text) {
    auto& texts = texts_.at(std::size_t(window));
    // A row past the table is ignored, including a negative one from the page, which the cast to
    // size_t makes huge. An unknown window throws from at() instead.
    if (field < texts.size()) texts[field] = std::move(text);
}

void Session::Resize(int width, int height) {
    raster_.Resize(width, height);
    Paint();
}

void Session::Paint() {
    // The engine's painting goes through echo_, but the outline is given raster_ directly, which
    // keeps it out of the recorded calls.
    Guarded([this] { PaintMainWindow([this] { plot_.FormPaint(); }, *this, raster_); });
}

void Session::PressDraw(EntryWindow window) {
    // The failing handler's error box comes after the lines the handler wrote.
    Guarded([&] { plot_.PressDraw(window, *this); });
}

template <class Handler>
void Session::Guarded(const Handler& handler) {
    try {
        // Only Exception is caught; any other type passes through to the caller. Pixels and event
        // lines from before the failure stay.
        handler();
    } catch (const Exception& failure) {
        events_ += "ERROR " + failure.Message() + "\n";
    }
}

const std::uint8_t* Session::Rgba() {
    const std::uint32_t* pixels = raster_.Pixels();
    const std::size_t count = std::size_t(raster_.Width()) * std::size_t(raster_.Height());
    // Resizing may move the buffer, so a pointer returned earlier must not be used after the next
    // call.
    rgba_.resize(count);
    // A word at a time: 0xFFRRGGBB becomes the bytes R, G, B, A, which on little-endian
    // WebAssembly are the word 0xFFBBGGRR.
    static_assert(std::endian::native == std::endian::little);
    std::uint32_t* out = rgba_.data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        // Green keeps its place while red and blue swap: 0xFF102030 becomes 0xFF302010, stored as
        // the bytes 10 20 30 FF. Alpha is forced to FF whatever the pixel held.
        out[i] = 0xFF000000u | (p & 0xFF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
    return reinterpret_cast<const std::uint8_t*>(out);
}

std::string Session::TakeEvents() {
    std::string events;
    events.swap(events_);
    return events;
}

FrameBounds Session::Bounds() const {
    return {0, 0, raster_.Width(), raster_.Height()};
}

std::string Session::Text(EntryWindow window, std::size_t field) const {
    const auto& texts = texts_.at(std::size_t(window));
    return field < texts.size() ? texts[field] : std::string();
}

void Session::Add(std::string_view line) {
    events_ += "INFO:";
    events_ += line;
    events_ += '\n';
}

void Session::RefuseField(std::size_t field) {
    events_ += "REFUSED " + std::to_string(field) + "\n";
}

void Session::BringUpInfo() {
    events_ += "SHOW-INFO\n";
}

template <class Call>
void Session::Echo::Forward(const Call& call) {
    if (session_.recording_) {
        // The call runs twice while recording, first on the recorder and then on the raster, so it
        // must do nothing but draw. Clearing the recorder each time keeps earlier calls from being
        // queued again.
        call(session_.recorder_);
        for (const std::string& line : session_.recorder_.Calls())
            session_.events_ += "OP " + line + "\n";
        session_.recorder_.Clear();
    }
    call(session_.raster_);
}

void Session::Echo::SetBrushColor(Color color) {
    Forward([&](Canvas& c) { c.SetBrushColor(color); });
}
void Session::Echo::FillRect(const Rect& rect) {
    Forward([&](Canvas& c) { c.FillRect(rect); });
}
void Session::Echo::SetPenColor(Color color) {
    Forward([&](Canvas& c) { c.SetPenColor(color); });
}
void Session::Echo::MoveTo(Coord x, Coord y) {
    Forward([&](Canvas& c) { c.MoveTo(x, y); });
}
void Session::Echo::LineTo(Coord x, Coord y) {
    Forward([&](Canvas& c) { c.LineTo(x, y); });
}
void Session::Echo::Arc(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3, Coord x4,
                        Coord y4) {
    Forward([&](Canvas& c) { c.Arc(x1, y1, x2, y2, x3, y3, x4, y4); });
}

}  // namespace kurvix::web
