// The data-selection screen at a 150 % font on a 1024 × 768 display whose
// window manager frames the form only after the fit has placed it (the
// DataSentakuFitFramedLateAt144dpi entry runs it so, and only it): the title bar then
// goes above the place the fit gave the form, and the form comes back onto
// the screen, frame and all.

#include "dataselect/screens/TDataSentakuBox.h"

#include "controls/widgets/RealDisplayWindowManager.h"
#include "dataselect/screens/DataSentakuFitFixture.h"

#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class DataSentakuLateFrameTest : public dstest::DataSentakuFitFixture {};

using dstest::Describe;

TEST_F(DataSentakuLateFrameTest, AFormFramedAfterItsFitComesBackOntoTheScreen)
{
    ASSERT_TRUE(realdisplay::FramesWhenTold()) << "runs under the window manager that frames when told";
    TDataSentakuBox box;
    ASSERT_NO_FATAL_FAILURE(Show(box));
    ASSERT_EQ(box.frameGeometry().size(), box.size()) << "framed before the fit";
    const QRect area = box.screen()->availableGeometry();
    ASSERT_TRUE(realdisplay::FrameWindowsNow());
    ASSERT_TRUE(QTest::qWaitFor([&box] { return !box.windowHandle()->frameMargins().isNull(); }, 30000))
        << "the frame never reached the form's window";
    // The frame as the window system has it.
    QWindow& window = *box.windowHandle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(window.frameGeometry()); }, 30000))
        << "screen " << Describe(area) << ", form " << Describe(window.frameGeometry());
}

}  // namespace
