#pragma once
// A large fill whose rows are written only when something needs them. Until then its rows stay
// pending, and one-pixel-wide vertical runs drawn over pending rows wait with them. A pending row
// is then written in one go, the fill and every run over it, while it is in cache. A repaint
// clears the whole buffer and then draws dozens of vertical grid lines; written at once, every
// pixel of those lines would be a cache miss of its own.
//
// The owner must settle the rows an operation touches before writing to them, and all rows
// before anyone reads the buffer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/canvas/canvas.h"

namespace kurvix {

class DeferredFill {
  public:
    // For a buffer of this size; drops anything pending.
    void Reset(int width, int height);

    bool Pending() const { return pendingRows_ != 0; }

    // Takes over `area` (inside the buffer, not empty, nothing pending) filled with `pixel`.
    void Begin(const Rect& area, std::uint32_t pixel);

    // Whether a fill of `area` would paint over everything still pending (true when nothing
    // is); it may then be dropped instead of written.
    bool CoveredBy(const Rect& area) const;
    void Drop();
    // Whether all of `area` still waits as a plain fill of `pixel`: no row of it written yet,
    // nothing drawn over it.
    bool WaitsUntouched(const Rect& area, std::uint32_t pixel) const {
        return Pending() && area_ == area && pendingRows_ == area.Bottom - area.Top &&
               columnCount_ == 0 && row_[0] == pixel;
    }

    // Column x, rows top..bottom-1 (inside the buffer) in `pixel`: the pending rows under the
    // fill wait, everything else is written now. False, with nothing done, when there is no room to
    // wait.
    bool DeferColumn(std::uint32_t* pixels, Coord stride, Coord x, Coord top, Coord bottom,
                     std::uint32_t pixel);

    // Writes the pending rows among first..last.
    void Settle(std::uint32_t* pixels, Coord stride, Coord first, Coord last);
    void SettleAll(std::uint32_t* pixels, Coord stride) {
        if (Pending()) Settle(pixels, stride, area_.Top, area_.Bottom - 1);
    }

  private:
    struct Column {  // inside the buffer, so in int range
        std::int32_t x, top, bottom;
        std::uint32_t pixel;
    };

    void WriteRow(std::uint32_t* pixels, Coord stride, Coord y) const;

    Rect area_;
    std::vector<std::uint32_t> row_;     // one row of the fill, copied into each pending row
    std::vector<std::uint8_t> pending_;  // per buffer row
    Coord pendingRows_ = 0;
    std::vector<std::int32_t> settled_;  // rows of the area written already, in any order
    std::array<Column, 256> columns_{};  // in drawing order
    std::size_t columnCount_ = 0;
    std::size_t fullColumns_ = 0;  // how many of the first columns run the area's full height
};

}  // namespace kurvix
