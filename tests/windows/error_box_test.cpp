// A failure inside "Draw" is shown in the one error box, and the program goes on.

#include <QApplication>
#include <QMessageBox>

#include "tests/support/error_box_answerer.h"
#include "tests/windows/program_fixture.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

using kurvix::test::ErrorBoxAnswerer;

using ErrorBoxTest = ProgramTest;

TEST_F(ErrorBoxTest, ADivisionByZeroIsReportedOnceAndTheProgramGoesOn) {
    Start();
    Choose(Form1->Parabel1);
    TypeInto(ParabelForm->Edit1, "0");
    TypeInto(ParabelForm->edit2, "1");
    TypeInto(ParabelForm->edit3, "0");

    ErrorBoxAnswerer answerer;
    const auto& seen = answerer.Seen();
    Click(ParabelForm->Button1);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Floating point division by zero.");
    EXPECT_EQ(seen[0].caption, "Kurvix");
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(seen[0].buttons, 1);
    EXPECT_EQ(seen[0].modality, Qt::ApplicationModal);
    EXPECT_TRUE(seen[0].modal);  // the other windows take no input meanwhile
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(Application->Terminated());

    // What was done before the failure stays: the kind, the traced line y = x, the empty line.
    EXPECT_EQ(Form1->Plot().Figure(), fkParabola);
    EXPECT_TRUE(IsColor(340, 185, clBlack));
    EXPECT_EQ(InfoLines(), QStringList({"", ""}));

    // The next event is handled as usual.
    TypeInto(ParabelForm->Edit1, "1");
    TypeInto(ParabelForm->edit2, "-3");
    TypeInto(ParabelForm->edit3, "2");
    Click(ParabelForm->Button1);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(InfoLines(), QStringList({"", "", "", "root 1: 1.00000000", "root 2: 2.00000000"}));
}

}  // namespace
