#include "windows/form/memo.h"

#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>

#include "windows/form/system_colors.h"

void TMemoLines::Add(const QString& line) {
    QTextCursor cursor(memo_.document());
    cursor.movePosition(QTextCursor::End);
    if (count_ > 0) cursor.insertBlock();
    cursor.insertText(line);
    ++count_;
    // The caret follows the new line, which brings it into view.
    memo_.moveCursor(QTextCursor::End);
}

QStringList TMemoLines::Strings() const {
    QStringList lines;
    if (count_ == 0) return lines;
    for (QTextBlock block = memo_.document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

void TMemoLines::Assign(const QStringList& lines) {
    // Clearing the document resets its margin; the memo keeps the one its border asks for.
    const qreal margin = memo_.document()->documentMargin();
    // All lines in one text: the document is laid out once, not once a line.
    memo_.setPlainText(lines.join(QLatin1Char('\n')));
    memo_.document()->setDocumentMargin(margin);
    count_ = int(lines.size());
    // The caret stays at the start, as with any new text; moving it would lay the text out at
    // once to bring the caret into view.
}

TMemo::TMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent), lines_(*this) {
    setObjectName(name);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFocusPolicy(Qt::StrongFocus);
    SetColor(kurvix::clWindow);
}

void TMemo::SetReadOnly(bool value) {
    setReadOnly(value);
    if (value) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::SetScrollBars(TScrollStyle style) {
    const Qt::ScrollBarPolicy policy =
        style == TScrollStyle::ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void TMemo::SetColor(kurvix::Color color) {
    kurvix::SetPaletteColor(*this, QPalette::Base, color);
}

void TMemo::SetBorder(bool value) {
    setFrameShape(value ? QFrame::StyledPanel : QFrame::NoFrame);
    // Without a border the text reads as plain text and starts near the edge: the default
    // margin would push the last line of a box sized to its text out at the bottom.
    document()->setDocumentMargin(value ? 4 : 2);
}
