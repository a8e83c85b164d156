#pragma once
// A canvas that prints each call as the recording canvas writes it ("MoveTo 196 0") while
// printing is on, then draws it on its targets, in their order: the frame of kurvix-render
// --ops (on its raster and its SVG) and of the page's check, drawn and told at once.

#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/recording_canvas.h"

namespace kurvix {

class EchoCanvas final : public Canvas {
  public:
    using LineSink = std::function<void(std::string_view line)>;

    // A target may be none.
    EchoCanvas(LineSink print, std::array<Canvas*, 2> targets)
        : print_(std::move(print)), targets_(targets) {}
    void SetPrinting(bool on) { printing_ = on; }

    KURVIX_CANVAS_OVERRIDES;

  private:
    template <class Call>
    void Forward(const Call& call);

    LineSink print_;
    std::array<Canvas*, 2> targets_;
    bool printing_ = false;
    RecordingCanvas recording_;
};

}  // namespace kurvix
