// The About box: its text, its place, and its keyboard rules.

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "tests/windows/program_fixture.h"
#include "windows/about.h"
#include "windows/kurvix.h"

using namespace kurvix;

namespace {

using AboutBoxTest = ProgramTest;

// The second showing is the real check. The box is moved to (50, 60), closed through OK and chosen
// again, so centring it at a later showing would move it back and fail the last two lines.
TEST_F(AboutBoxTest, ShowsNameAndVersionAndIsCentredAtItsFirstShowingOnly) {
    Start();
    Choose(Form1->About2);
    ASSERT_TRUE(AboutBox->Visible());
    EXPECT_EQ(AboutBox->windowTitle(), "About Kurvix");
    const QStringList lines = AboutBox->Memo1->Lines().Strings();
    // This must stop the test on a mismatch, because lines[5] is read below. The first five lines
    // are compared exactly, leading spaces included, while the sixth merely has to hold some text.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 5), QStringList({"Kurvix", "", "Version 1.0", "   32-bit, x86", ""}));
    EXPECT_FALSE(lines[5].isEmpty());
    EXPECT_EQ(AboutBox->Left(), (1920 - AboutBox->Width()) / 2);
    EXPECT_EQ(AboutBox->Top(), (1080 - AboutBox->Height()) / 2);
    // The place above is worked out from the outer size, frame included. This one is the client
    // area, and it goes through the form's own scale, so the expectation follows the screen
    // density.
    EXPECT_EQ(QSize(AboutBox->ClientWidth(), AboutBox->ClientHeight()),
              AboutBox->Scale()(QSize(303, 197)));

    AboutBox->SetLeft(50);
    AboutBox->SetTop(60);
    Click(AboutBox->OKButton);
    ASSERT_FALSE(AboutBox->Visible());
    Choose(Form1->About2);
    EXPECT_EQ(AboutBox->Left(), 50);
    EXPECT_EQ(AboutBox->Top(), 60);
}

TEST_F(AboutBoxTest, TheFrameAroundTheTextIsARaisedOutline) {
    Start();
    Choose(Form1->About2);
    const QImage image = AboutBox->Bevel1->grab().toImage();
    const int right = image.width() - 1, bottom = image.height() - 1;
    // QImage::pixel returns alpha in the top byte. The mask drops it so that the 24 colour bits
    // can be compared with the constants.
    const auto colour = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
    const auto highlight = std::uint32_t(clBtnHighlight), shadow = std::uint32_t(clBtnShadow);
    EXPECT_EQ(colour(0, 0), highlight);
    EXPECT_EQ(colour(right / 2, 0), highlight) << "top row";
    EXPECT_EQ(colour(0, bottom / 2), highlight) << "left column";
    EXPECT_EQ(colour(right, 0), shadow) << "top-right goes with the right column";
    EXPECT_EQ(colour(0, bottom), highlight) << "bottom-left goes with the left column";
    EXPECT_EQ(colour(right, bottom / 2), shadow) << "right column";
    EXPECT_EQ(colour(right / 2, bottom), shadow) << "bottom row";
    // One pixel in from the corner is already the dialog's face colour, so the outline there is a
    // single pixel thick.
    EXPECT_EQ(colour(1, 1), std::uint32_t(clBtnFace)) << "the inside shows the dialog";
}

TEST_F(AboutBoxTest, EnterRightAfterOpeningPressesOK) {
    Start();
    Choose(Form1->About2);
    ASSERT_EQ(Focused(), AboutBox->OKButton);
    EXPECT_TRUE(AboutBox->OKButton->Default());

    KeyAtFocus(Qt::Key_Return);

    EXPECT_FALSE(AboutBox->Visible());
    // A hidden box alone would not tell OK from another way of closing, but the modal result does.
    EXPECT_EQ(AboutBox->ModalResult(), 1);
}

// Escape is tried from both places the focus can be, first as the box opens and then in the text.
// Return is tried in the text alone, since on the button it closes the box.
TEST_F(AboutBoxTest, EnterInTheTextAndEscapeAnywhereDoNothing) {
    Start();
    Choose(Form1->About2);
    KeyAtFocus(Qt::Key_Escape);
    EXPECT_TRUE(AboutBox->Visible());

    // A scrolling text widget takes mouse events on its viewport, so the click that moves the
    // focus has to go there and not to the memo itself.
    QTest::mouseClick(AboutBox->Memo1->viewport(), Qt::LeftButton);
    Flush();
    ASSERT_EQ(Focused(), AboutBox->Memo1);
    KeyAtFocus(Qt::Key_Return);
    KeyAtFocus(Qt::Key_Escape);
    EXPECT_TRUE(AboutBox->Visible());
    // Still six lines, so Return put no line break into the text.
    EXPECT_EQ(AboutBox->Memo1->Lines().Strings().size(), 6);

    // Tab goes back to the button.
    KeyAtFocus(Qt::Key_Tab);
    EXPECT_EQ(Focused(), AboutBox->OKButton);
}

// Run at several screen densities (the test screen's): all six lines show whole, none wraps.
TEST_F(AboutBoxTest, EveryLineOfTheTextIsFullyVisible) {
    Start();
    Choose(Form1->About2);
    TMemo* memo = AboutBox->Memo1;
    QAbstractTextDocumentLayout* layout = memo->document()->documentLayout();
    const int visibleHeight = memo->viewport()->height();
    // The sums below count from the top of the document. They match viewport positions only while
    // the text is not scrolled.
    ASSERT_EQ(memo->verticalScrollBar()->value(), 0);
    // The lines stack from the document's top margin down.
    qreal top = memo->document()->documentMargin();
    int row = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        EXPECT_EQ(block.layout()->lineCount(), 1) << "the line wraps";
        EXPECT_LE(top + block.layout()->boundingRect().height(), visibleHeight)
            << "the line is cut off below";
        top += layout->blockBoundingRect(block).height();
        ++row;
    }
    // Without this count an empty document would pass, as the loop would check nothing.
    EXPECT_EQ(row, 6);
}

}  // namespace
