/*
 * Each operation wraps its arguments in a callable, which Forward applies first to the recorder,
 * if printing is on, and then to the targets.
 */
#include "engine/canvas/echo_canvas.h"

#include <string>

namespace kurvix {

template <class Call>
void EchoCanvas::Forward(const Call& call) {
    if (printing_) {
        call(recording_);
        for (const std::string& line : recording_.Calls()) print_(line);
        // Without this, the next call would print this one's lines again.
        recording_.Clear();
    }
    // With both targets null, a call is still printed, or does nothing when printing is off.
    for (Canvas* target : targets_)
        if (target) call(*target);
}

void EchoCanvas::SetBrushColor(Color color) {
    Forward([&](Canvas& c) { c.SetBrushColor(color); });
}
void EchoCanvas::FillRect(const Rect& rect) {
    Forward([&](Canvas& c) { c.FillRect(rect); });
}
void EchoCanvas::SetPenColor(Color color) {
    Forward([&](Canvas& c) { c.SetPenColor(color); });
}
void EchoCanvas::MoveTo(Coord x, Coord y) {
    Forward([&](Canvas& c) { c.MoveTo(x, y); });
}
void EchoCanvas::LineTo(Coord x, Coord y) {
    Forward([&](Canvas& c) { c.LineTo(x, y); });
}
void EchoCanvas::Arc(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3, Coord x4,
                     Coord y4) {
    Forward([&](Canvas& c) { c.Arc(x1, y1, x2, y2, x3, y3, x4, y4); });
}

}  // namespace kurvix
