// The plot frame at any device pixel ratio: 40 device pixels per unit, one-pixel lines, the
// surface shown 1:1 on the device. The ctest runs repeat these with a scale factor of 1.5.

#include <QImage>
#include <QPixmap>
#include <cmath>

#include "tests/windows/program_fixture.h"
#include "windows/kurvix.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

using DevicePixelTest = ProgramTest;

QSize DeviceClient() {
    const qreal ratio = Form1->devicePixelRatioF();
    return {int(std::lround(Form1->ClientWidth() * ratio)),
            int(std::lround(Form1->ClientHeight() * ratio))};
}

TEST_F(DevicePixelTest, TheFrameIsTheClientAreaInDevicePixels) {
    Start();
    const QSize device = DeviceClient();
    EXPECT_EQ(Form1->Bevel1.BoundsRect(), QRect(QPoint(0, 0), device));
    EXPECT_EQ(QSize(Form1->Canvas().Width(), Form1->Canvas().Height()), device);

    // Axes through the centre, grid lines every 40 device pixels, nothing between.
    const int cx = device.width() / 2;
    const int cy = device.height() / 2;
    EXPECT_TRUE(IsColor(cx, cy + 20, clBlack));
    EXPECT_TRUE(IsColor(cx + 20, cy, clBlack));
    for (const int step : {40, 80, -40}) {
        EXPECT_TRUE(IsColor(cx + step, cy + 20, clGray)) << step;
        EXPECT_TRUE(IsColor(cx + 20, cy + step, clGray)) << step;
    }
    for (const int off : {1, 20, 39}) {
        EXPECT_TRUE(IsColor(cx + off, cy + 20, clBtnFace)) << off;
        EXPECT_TRUE(IsColor(cx - off, cy - 20, clBtnFace)) << off;
    }
}

TEST_F(DevicePixelTest, TheWindowShowsTheSurfacePixelForPixel) {
    Start();
    Choose(Form1->Parabel1);
    TypeInto(ParabelForm->edit2, "-3");
    TypeInto(ParabelForm->edit3, "2");
    Click(ParabelForm->Button1);
    Form1->activateWindow();
    Flush();

    // The whole window as the device shows it: menu bar and client area, in device pixels.
    const QImage shown = Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = Form1->devicePixelRatioF();
    const double deviceTop = Form1->Surface().y() * ratio;
    const int top = int(std::lround(deviceTop));
    // A ratio from a density is a float: near whole is whole.
    ASSERT_NEAR(deviceTop, top, 1e-3) << "the client area starts between two device pixels";
    const int canvasWidth = Form1->Canvas().Width();
    const int canvasHeight = Form1->Canvas().Height();
    ASSERT_GE(shown.height(), top + canvasHeight);
    ASSERT_GE(shown.width(), canvasWidth);
    int wrong = 0;
    for (int y = 0; y < canvasHeight; ++y) {
        for (int x = 0; x < canvasWidth; ++x) {
            if ((shown.pixel(x, top + y) & 0xFFFFFFu) != Pixel(x, y)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << canvasWidth * canvasHeight << " device pixels";
}

}  // namespace

namespace {

// The bar's bottom line runs at one height under the captions and beside them: a bar taller
// than Qt lays its captions out for draws it lower beside them, a broken line.
TEST_F(DevicePixelTest, TheMenuBarsBottomLineIsUnbroken) {
    Start();
    Flush();
    const QImage shown = Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = Form1->devicePixelRatioF();
    const int top = int(std::lround(Form1->Surface().y() * ratio));
    const QRect file = Form1->MainMenu1->actionGeometry(Form1->File1->menuAction());
    // Just inside the caption's cell, clear of its text; and right of all captions.
    const int under = int(std::lround((file.left() + 1) * ratio));
    const int beside = shown.width() - 3;
    const int from = int(std::lround((file.bottom() - 3) * ratio));
    for (int y = from; y < top; ++y) {
        EXPECT_EQ(shown.pixel(under, y) & 0xFFFFFFu, shown.pixel(beside, y) & 0xFFFFFFu)
            << "device row " << y << " of the bar's " << top;
    }
}

}  // namespace
