#pragma once
// The main window: its client area is the plot frame, a retained drawing surface that the plot
// engine draws on; its menu opens the other windows. It keeps the frame the size of the client
// area and repaints the grid and the last figure wherever the client area needs painting.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "engine/canvas/raster_canvas.h"
#include "engine/plot/plot.h"
#include "windows/draw_target.h"
#include "windows/engine_links.h"
#include "windows/form/form.h"
#include "windows/form/paint_surface.h"
#include "windows/form/surface_bevel.h"

class TForm1 : public TForm, public kurvix::DrawTarget {
  public:
    // The main window is the draw target of the entry windows while it exists.
    TForm1();
    ~TForm1() override;

    // Places the info window and the entry windows next to this window, before it is shown.
    void FormShow() override;
    // Keeps Bevel1 the size of the client area.
    void FormResize() override;
    // The grid and the last figure again.
    void FormPaint();

    void Exit1Click();
    void parabel1Click();
    void Line1Click();
    void Ellipse1Click();
    void Parabel2Click();
    void Line2Click();
    void Info1Click();
    void About2Click();

    // "Draw" of an entry window; what it draws is shown at once, also when it fails half-way.
    void PressDraw(kurvix::EntryWindow window, std::span<const std::string> texts,
                   kurvix::EntryWindowActions& actions) override;

    kurvix::Plot& Plot() { return plot_; }
    const kurvix::RasterCanvas& Canvas() const { return surface_->Canvas(); }
    TPaintSurface& Surface() { return *surface_; }

  private:
    // A child widget: it and the canvas it holds outlive every member below.
    TPaintSurface* surface_;

  public:
    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* Exit1;
    QMenu* Function1;
    QMenu* Normal1;
    QAction* Parabel1;
    QAction* Line1;
    QAction* Ellipse1;
    QMenu* Fraction1;
    QAction* Parabel2;
    QAction* Line2;
    QAction* N1;
    QAction* Info1;
    QMenu* Help1;
    QAction* About2;
    // The plot frame: bounds on the surface and a lowered outline on its rim.
    TSurfaceBevel Bevel1;

  private:
    kurvix::Bevel1Frame frame_;
    kurvix::EntryFieldTexts fields_;
    kurvix::InfoMemoLines info_;
    kurvix::Plot plot_;
};

extern TForm1* Form1;
