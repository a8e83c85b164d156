/*
 * Holds a frame's bounds and, when they change, invalidates the old and new rectangles together on
 * its paint surface.
 */
#include "windows/form/surface_bevel.h"

#include <QRegion>

#include "windows/form/paint_surface.h"

TSurfaceBevel::TSurfaceBevel(TPaintSurface& surface, QRect bounds)
    : surface_(surface), bounds_(bounds) {}

void TSurfaceBevel::SetBounds(QRect bounds) {
    if (bounds == bounds_) return;
    const QRegion touched = QRegion(bounds_) + QRegion(bounds);
    bounds_ = bounds;
    surface_.Invalidate(touched);
}
