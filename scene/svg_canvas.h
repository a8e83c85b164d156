#pragma once
// A canvas that keeps what is drawn as vector paths in frame pixel coordinates, for an SVG
// document of the frame. Fills, one-pixel axis-parallel lines, the frame's outline and the
// ellipse outline are exact pixel areas drawn crisp; a polyline (the traced curve) is a stroke
// through the pixel centres, anti-aliased. Consecutive drawing of one colour and kind shares
// one path. A fill removes what it covers, so repainting does not pile up hidden paths.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas/bevel_outline.h"
#include "engine/canvas/canvas.h"

namespace kurvix {

class SvgCanvas final : public Canvas, public BevelSurface {
  public:
    // Starts as a raster canvas does: the whole frame in clBtnFace.
    SvgCanvas(int width, int height);

    // The frame control's lowered outline (BevelOutline).
    void DrawLoweredBevel(const Rect& frame) override;

    // The SVG document of everything drawn so far.
    std::string Document();

    KURVIX_CANVAS_OVERRIDES;

  private:
    enum class Kind { Area, Stroke };
    struct Point {
        Coord x, y;
    };
    struct Stroke {
        std::string data;           // path data of its visible pieces
        std::vector<Rect> showing;  // what later covers have left of its bounds
    };
    struct Group {
        Kind kind;
        Color colour;
        std::vector<Rect> areas;      // Area: pixel rectangles
        std::vector<Stroke> strokes;  // Stroke
    };

    Group& GroupFor(Kind kind, Color colour);
    // An opaque area that hides what lies under it.
    void Cover(const Rect& rect, Color colour);
    void AddArea(const Rect& rect, Color colour);
    // Ends the polyline being drawn.
    void Flush();

    int width_;
    int height_;
    std::vector<Group> groups_;  // in drawing order
    Color brush_ = clBtnFace;
    Color pen_ = clBlack;
    Point penAt_{0, 0};
    std::vector<Point> polyline_;  // from the last MoveTo, while lines are drawn
};

}  // namespace kurvix
