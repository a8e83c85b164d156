/*
 * Converts design pixels to screen pixels by the ratio of two densities, rounding to the nearest
 * pixel.
 */
#include "windows/form/design_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdint>

// A density of zero or less becomes 96, which also rules out division by zero.
DesignScale::DesignScale(int designPpi, int screenPpi)
    : designPpi_(designPpi > 0 ? designPpi : 96), screenPpi_(screenPpi > 0 ? screenPpi : 96) {}

int DesignScale::ScreenPpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
}

int DesignScale::operator()(int designValue) const {
    const std::int64_t product = std::int64_t{designValue} * screenPpi_;
    const std::int64_t half = designPpi_ / 2;
    // Halves round away from zero: from 96 to 144, 7 gives (1008 + 48) / 96 = 11 and -7 gives -11.
    return int(product >= 0 ? (product + half) / designPpi_ : (product - half) / designPpi_);
}

QSize DesignScale::operator()(QSize designSize) const {
    return {(*this)(designSize.width()), (*this)(designSize.height())};
}

QRect DesignScale::operator()(QRect designRect) const {
    // Width is scaled by itself, so equal widths stay equal wherever they start.
    return {(*this)(designRect.left()), (*this)(designRect.top()), (*this)(designRect.width()),
            (*this)(designRect.height())};
}
