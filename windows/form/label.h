#pragma once
// A text label that sizes itself to its text and takes no focus.

#include <QLabel>

#include "engine/canvas/canvas.h"

class TLabel : public QLabel {
  public:
    // `position` is the top-left corner in the parent's coordinates.
    TLabel(QWidget* parent, const QString& name, const QString& caption, const QFont& font,
           QPoint position, kurvix::Color color);

  protected:
    void showEvent(QShowEvent* event) override;
};
