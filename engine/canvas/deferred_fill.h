#pragma once
// A large fill whose rows are written only when something needs them. Until then its rows stay
// pending, and one-pixel-wide vertical and horizontal runs drawn over pending rows wait with them,
// beside the fill on those rows as well as over it. Pending rows are then written in one pass, the
// fill and every run on them: most rows of a repaint are the face with the grid's columns in it,
// the same for every row, so a run of rows is one prepared block of rows copied, and a grid or
// axis row gets its own runs drawn over its copy while it is in cache. Written at once instead,
// every pixel of the vertical lines would be a cache miss of its own and every horizontal line a
// second pass over its row.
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

    // Whether a fill of `area` would paint over the whole pending fill (true when nothing is);
    // it may then be dropped instead of written.
    bool CoveredBy(const Rect& area) const;
    // Forgets the pending rows; what waits beside the fill on them is written now.
    void Drop(std::uint32_t* pixels, Coord stride);
    // Whether all of `area` still waits as a plain fill of `pixel`: no row of it written yet,
    // nothing drawn over it.
    bool WaitsUntouched(const Rect& area, std::uint32_t pixel) const {
        return Pending() && area_ == area && pendingRows_ == area.Bottom - area.Top &&
               runCount_ == 0 && fill_ == pixel;
    }

    // Column x, rows top..bottom-1 (inside the buffer, not empty) in `pixel`: the pending rows
    // wait, everything else is written now. False, with nothing done, when there is no room to
    // wait.
    bool DeferColumn(std::uint32_t* pixels, Coord stride, Coord x, Coord top, Coord bottom,
                     std::uint32_t pixel);
    // Row y, columns left..right-1 (inside the buffer, not empty) in `pixel`, likewise.
    bool DeferRow(std::uint32_t* pixels, Coord stride, Coord y, Coord left, Coord right,
                  std::uint32_t pixel);

    // Writes the pending rows among first..last (and may write more of them).
    void Settle(std::uint32_t* pixels, Coord stride, Coord first, Coord last);
    void SettleAll(std::uint32_t* pixels, Coord stride) {
        if (Pending()) Settle(pixels, stride, area_.Top, area_.Bottom - 1);
    }

  private:
    // A run waiting on pending rows: column `at`, rows from..to-1 (all pending when it was
    // drawn), or row `at`, columns from..to-1; inside the buffer, so in int range.
    struct Run {
        bool column;
        std::int32_t at, from, to;
        std::uint32_t pixel;
    };
    // What a buffer row waits for: nothing, the prepared row, or a composition of its own.
    enum RowState : std::uint8_t { kDone, kPlain, kComposed };

    bool Room() const { return runCount_ < runs_.size(); }
    bool Full(const Run& r) const {
        return r.column && r.from == area_.Top && r.to == area_.Bottom;
    }
    // For a column.
    bool Beside(const Run& r) const { return r.at < area_.Left || r.at >= area_.Right; }
    void MarkComposed(Coord first, Coord last);
    // Rows first..last-1, all pending.
    void WriteRows(std::uint32_t* pixels, Coord stride, Coord first, Coord last);
    void PaintRun(std::uint32_t* pixels, std::size_t count, std::uint32_t pixel);
    void Prepare(const std::uint32_t* pixels, Coord stride);

    Rect area_;
    std::uint32_t fill_ = 0;
    std::vector<std::uint32_t> runRow_;  // a buffer row in runColour_
    std::uint32_t runColour_ = 0;
    bool runColourSet_ = false;
    // The fill with the full-height columns over it, as it stands in the buffer in each of
    // blockRows_ rows one after the other: a run of pending rows is one copy, which runs at about
    // the speed of memset, where a copy per row is a fifth slower. What lies between the area's
    // rows is kept aside in gaps_ and put back, and then the full-height columns beside the fill
    // are written into it.
    std::vector<std::uint32_t> plainBlock_;
    std::size_t plainStart_ = 0;  // where the prepared rows begin in plainBlock_
    bool wholeRows_ = false;      // they are whole buffer rows, with what lies beside the area
    std::vector<std::uint32_t> gaps_;
    Coord blockRows_ = 0;
    bool plainStale_ = true;
    std::vector<RowState> pending_;    // per buffer row
    std::vector<Coord> blockPending_;  // pending rows per block of the area
    Coord pendingRows_ = 0;
    std::vector<std::int32_t> settled_;  // rows of the area written already, in any order
    std::array<Run, 512> runs_{};        // in drawing order
    std::size_t runCount_ = 0;
    std::array<std::uint16_t, 512> besideFull_{};  // the full-height columns beside the fill
    std::size_t besideFullCount_ = 0;
};

}  // namespace kurvix
