/*
 * Checks the text lines that a recording canvas keeps of its drawing calls, and the colour names
 * used in them; the plot tests compare against these lines.
 */
#include "engine/canvas/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kurvix {
namespace {

TEST(ColorName, NamesTheProgramsColours) {
    EXPECT_EQ(ColorName(clBtnFace), "clBtnFace");
    EXPECT_EQ(ColorName(clGray), "clGray");
    EXPECT_EQ(ColorName(clBlack), "clBlack");
    EXPECT_EQ(ColorName(clRed), "clRed");
    EXPECT_EQ(ColorName(clWindow), "clWindow");
    EXPECT_EQ(ColorName(clBtnShadow), "clBtnShadow");
    EXPECT_EQ(ColorName(clBtnHighlight), "clWindow");  // the same value
    // A value without a name gives an empty string, and the recorder writes such a colour in hex.
    EXPECT_EQ(ColorName(Color(0x123456)), "");
}

TEST(RecordingCanvas, RecordsEachCallAsOneLineOfDecimalIntegers) {
    RecordingCanvas canvas;
    canvas.SetBrushColor(clBtnFace);
    canvas.FillRect({1, 1, 392, 352});
    canvas.SetPenColor(clGray);
    canvas.MoveTo(196, 0);
    canvas.LineTo(-196, -16000);
    canvas.Arc(-85899345683, 85899346056, 85899346077, -85899345704, 400, 400, 400, 400);
    // The ends of the 64-bit range show that coordinates are not narrowed on the way to the text.
    canvas.MoveTo(INT64_MIN, INT64_MAX);
    // Written with six digits, so the leading zero stays.
    canvas.SetPenColor(Color(0x0A0B0C));
    const std::vector<std::string> expected = {
        "Brush clBtnFace",
        "FillRect 1 1 392 352",
        "Pen clGray",
        "MoveTo 196 0",
        "LineTo -196 -16000",
        "Arc -85899345683 85899346056 85899346077 -85899345704 400 400 400 400",
        "MoveTo -9223372036854775808 9223372036854775807",
        "Pen 0x0A0B0C",
    };
    EXPECT_EQ(canvas.Calls(), expected);
    canvas.Clear();
    EXPECT_TRUE(canvas.Calls().empty());
}

}  // namespace
}  // namespace kurvix
