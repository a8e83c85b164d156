#pragma once
// Designed positions, sizes and font heights are pixels at the density the window was designed
// at; on a screen of another density they are scaled in proportion, so a window keeps its look.

#include <QRect>
#include <QSize>

class DesignScale {
  public:
    // `designPpi` is the density the values were designed at; `screenPpi` the screen's.
    DesignScale(int designPpi, int screenPpi);
    // The screen's logical density, in pixels per inch.
    static int ScreenPpi();
    // Scaling for the screen the program runs on.
    static DesignScale ForScreen(int designPpi) { return {designPpi, ScreenPpi()}; }

    // Rounds half away from zero, as integer scaling of window layouts does.
    int operator()(int designValue) const;
    QSize operator()(QSize designSize) const;
    QRect operator()(QRect designRect) const;

  private:
    int designPpi_;
    int screenPpi_;
};
