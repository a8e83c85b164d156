#pragma once
// A single-line edit box. It takes a colour of the program's palette as its background, and
// selects its whole text whenever it gets the focus other than by a mouse click.

#include <QLineEdit>
#include <string>

#include "engine/canvas/canvas.h"

class TEdit : public QLineEdit {
  public:
    TEdit(QWidget* parent, const QString& name, const QString& text);

    kurvix::Color Color() const { return color_; }
    void SetColor(kurvix::Color color);

    // The text as 8-bit characters; characters outside Latin-1 read as '?'.
    std::string Text8() const;

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void ApplyColor(kurvix::Color color);

    kurvix::Color color_ = kurvix::clWindow;
};
