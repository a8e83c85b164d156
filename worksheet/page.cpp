/*
 * Converts a paper length to points, then places the plane's box, margins and caption band on a
 * page measured with that unit.
 */
#include "worksheet/page.h"

#include <algorithm>

namespace kurvix {

double UnitPoints(const PaperLength& unit, int dpi, bool png) {
    using Unit = PaperLength::Unit;
    switch (unit.unit) {
        case Unit::Centimetre:
            return unit.value * 72 / 2.54;
        case Unit::Millimetre:
            return unit.value * 72 / 25.4;
        case Unit::Inch:
            return unit.value * 72;
        case Unit::Point:
            return unit.value;
        case Unit::Pixel:
            // At 300 dpi a PNG pixel is 0.24 points; on a page it is 0.75 whatever `dpi` says.
            return unit.value * 72 / (png ? dpi : 96);
    }
    return unit.value;
}

WorksheetPage LayOutPage(const PlaneBox& plane, double unit, double captionWidth,
                         int captionLines) {
    WorksheetPage page;
    page.plane = plane;
    page.unit = unit;
    const double plotWidth = page.PlotWidth();
    page.width =
        std::max(kMarginLeft + plotWidth + kMarginRight, captionWidth + 2 * kCaptionPadding);
    // Width added for a caption is split evenly: a 100-point plot needs 142, so a 164-point
    // caption gives a 200-point page and plotLeft 47.
    page.plotLeft = kMarginLeft + (page.width - (kMarginLeft + plotWidth + kMarginRight)) / 2;
    page.plotTop = kCaptionBand + std::max(0, captionLines - 1) * kCaptionLine + kMarginTop;
    page.height = page.plotTop + page.PlotHeight() + kMarginBottom;
    return page;
}

}  // namespace kurvix
