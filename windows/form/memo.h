#pragma once
// A multi-line text box whose text is a list of lines. Read-only, the user can select, scroll
// and copy the text but not change it; Tab moves on to the next control.

#include <QPlainTextEdit>
#include <QStringList>

#include "engine/canvas/canvas.h"

enum class TScrollStyle { ssNone, ssBoth };

class TMemo;

// The memo's text as lines.
class TMemoLines {
  public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}
    // Appends one line at the end.
    void Add(const QString& line);
    int Count() const { return count_; }
    QStringList Strings() const;
    void Assign(const QStringList& lines);

  private:
    TMemo& memo_;
    // An empty box has no lines; one whose only line is empty looks the same.
    int count_ = 0;
};

class TMemo : public QPlainTextEdit {
  public:
    TMemo(QWidget* parent, const QString& name);

    TMemoLines& Lines() { return lines_; }
    const TMemoLines& Lines() const { return lines_; }

    void SetReadOnly(bool value);
    void SetScrollBars(TScrollStyle style);
    void SetColor(kurvix::Color color);
    void SetBorder(bool value);

  private:
    TMemoLines lines_;
};
