#pragma once
// A frame control: a one-pixel box outline on its outermost pixels, raised or lowered. It takes
// no input and lies below the controls it frames.

#include <QWidget>

enum class TBevelStyle { bsLowered, bsRaised };

class TBevel : public QWidget {
  public:
    TBevel(QWidget* parent, const QString& name, QRect bounds, TBevelStyle style);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TBevelStyle style_;
};
