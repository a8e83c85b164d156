#include "web/session.h"

#include <bit>

#include "engine/arithmetic/math_errors.h"
#include "engine/plot/paint_main_window.h"

namespace kurvix::web {

Session::Session()
    : raster_(0, 0),
      echo_([this](std::string_view line) { ((events_ += "OP ") += line) += '\n'; },
            {&raster_, nullptr}),
      plot_(echo_, *this, *this, *this) {
    for (std::size_t w = 0; w < texts_.size(); ++w) {
        for (const EntryField& field : FieldsOf(EntryWindow(w)))
            texts_[w].emplace_back(field.initialText);
    }
}

void Session::SetText(EntryWindow window, std::size_t field, std::string text) {
    auto& texts = texts_.at(std::size_t(window));
    if (field < texts.size()) texts[field] = std::move(text);
}

void Session::Resize(int width, int height) {
    raster_.Resize(width, height);
    Paint();
}

void Session::Paint() {
    Guarded([this] { PaintMainWindow([this] { plot_.FormPaint(); }, *this, raster_); });
}

void Session::PressDraw(EntryWindow window) {
    // The failing handler's error box comes after the lines the handler wrote.
    Guarded([&] { plot_.PressDraw(window, texts_.at(std::size_t(window)), *this); });
}

template <class Handler>
void Session::Guarded(const Handler& handler) {
    try {
        handler();
    } catch (const Exception& failure) {
        events_ += "ERROR " + failure.Message() + "\n";
    }
}

const std::uint8_t* Session::Rgba() {
    const std::uint32_t* pixels = raster_.Pixels();
    const std::size_t count = std::size_t(raster_.Width()) * std::size_t(raster_.Height());
    rgba_.resize(count);
    // A word at a time: 0xFFRRGGBB becomes the bytes R, G, B, A, which on little-endian
    // WebAssembly are the word 0xFFBBGGRR.
    static_assert(std::endian::native == std::endian::little);
    std::uint32_t* out = rgba_.data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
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

}  // namespace kurvix::web
