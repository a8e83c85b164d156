#pragma once
// A large fill whose rows are written only when something needs them. Until then its rows stay
// pending, and one-pixel-wide vertical and horizontal runs drawn over pending rows wait with them.
// A pending row is then written in one pass, the fill and every run over it: most rows of a
// repaint are the face with the grid's columns in it, the same for every row, so they are one
// prepared row copied; a grid or axis row is composed in place while it is in cache. Written at
// once instead, every pixel of the vertical grid lines would be a cache miss of its own and every
// horizontal line a second pass over its row.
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
               runCount_ == 0 && fill_ == pixel;
    }

    // Column x, rows top..bottom-1 (inside the buffer, not empty) in `pixel`: the pending rows
    // under the fill wait, everything else is written now. False, with nothing done, when there is
    // no room to wait.
    bool DeferColumn(std::uint32_t* pixels, Coord stride, Coord x, Coord top, Coord bottom,
                     std::uint32_t pixel);
    // Row y, columns left..right-1 (inside the buffer, not empty) in `pixel`, likewise.
    bool DeferRow(std::uint32_t* pixels, Coord stride, Coord y, Coord left, Coord right,
                  std::uint32_t pixel);

    // Writes the pending rows among first..last.
    void Settle(std::uint32_t* pixels, Coord stride, Coord first, Coord last);
    void SettleAll(std::uint32_t* pixels, Coord stride) {
        if (Pending()) Settle(pixels, stride, area_.Top, area_.Bottom - 1);
    }

  private:
    // A run waiting over the fill, inside the area: column `at`, rows from..to-1, or row `at`,
    // columns from..to-1 (inside the buffer, so in int range).
    struct Run {
        bool column;
        std::int32_t at, from, to;
        std::uint32_t pixel;
    };
    // What a buffer row waits for: nothing, the prepared row, or a composition of its own.
    enum RowState : std::uint8_t { kDone, kPlain, kComposed };

    bool Room() const { return runCount_ < runs_.size(); }
    void MarkComposed(Coord first, Coord last);
    void WriteRow(std::uint32_t* pixels, Coord stride, Coord y);

    Rect area_;
    std::uint32_t fill_ = 0;
    std::vector<std::uint32_t> fillRow_;   // the fill alone, one area row
    std::vector<std::uint32_t> plainRow_;  // the fill with the full-height columns in it
    bool plainStale_ = true;
    std::vector<RowState> pending_;  // per buffer row
    Coord pendingRows_ = 0;
    std::vector<std::int32_t> settled_;  // rows of the area written already, in any order
    std::array<Run, 512> runs_{};        // in drawing order
    std::size_t runCount_ = 0;
};

}  // namespace kurvix
