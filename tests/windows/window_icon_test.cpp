// Every window carries the program's icon in the sizes window managers ask for, and the two
// smallest are drawn for their size: crisp, in a handful of colours, not a scaled-down blur.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSet>
#include <QWindow>
#include <vector>

#include "tests/windows/program_fixture.h"
#include "windows/about.h"
#include "windows/ellipse.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/line.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

using WindowIconTest = ProgramTest;

const QList<QSize> kSizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {256, 256}};

TEST_F(WindowIconTest, EveryWindowShowsTheProgramsIconInEverySize) {
    Start();
    const std::vector<TForm*> forms{Form1,    ParabelForm, FParabelForm, FLineForm,
                                    Lineform, InfoForm,    Ellipseform,  AboutBox};
    for (TForm* form : forms) {
        const std::string name = form->objectName().toStdString();
        form->SetVisible(true);
        Flush();
        // What the window system is given for the window.
        ASSERT_TRUE(form->windowHandle()) << name;
        const QIcon icon = form->windowHandle()->icon();
        EXPECT_EQ(icon.availableSizes(), kSizes) << name;
        for (const QSize size : kSizes)
            EXPECT_EQ(icon.pixmap(size).size(), size) << name << " " << size.width();
        if (form != Form1) form->SetVisible(false);
        Flush();
    }
}

TEST_F(WindowIconTest, TheSmallestSizesAreDrawnOnThePixelGrid) {
    Start();
    const QIcon icon = Form1->windowIcon();
    for (const int size : {16, 24}) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        QSet<QRgb> colours;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) colours.insert(image.pixel(x, y));
        // Paper, frame, grid, axes, curve and its softened steps, roots, and the transparent
        // margin: scaling the large drawing down gives dozens of blended shades instead.
        EXPECT_LE(colours.size(), 8) << size;
        // Whole pixels of the axes, dark, where no curve crosses them: each a line one pixel
        // wide between lighter ones.
        for (const QPoint axis : {QPoint(size / 2, size - 3), QPoint(3, size / 2)}) {
            EXPECT_LT(qGray(image.pixel(axis)), 80) << size;
            const QPoint across = axis.x() == size / 2 ? QPoint(1, 0) : QPoint(0, 1);
            EXPECT_GT(qGray(image.pixel(axis + across)), 180) << size;
            EXPECT_GT(qGray(image.pixel(axis - across)), 180) << size;
        }
    }
}

}  // namespace
