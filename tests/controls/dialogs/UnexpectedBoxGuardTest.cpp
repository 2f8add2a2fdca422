// The GUI tests' guard against a message box that no test answers: it
// closes the box within seconds and fails the test naming the box's text,
// where before the test waited in the box's loop until ctest's time-out.

#include "controls/dialogs/TMessageBox.h"
#include "controls/dialogs/TMessageBox2.h"
#include "support/UnexpectedBoxGuard.h"

#include <QApplication>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The boxes as the program's code shows them, nobody answering (gtest's
// failure checks take a statement without captures).
void ShowUnexpectedBox2()
{
    TMessage2InfoRec info;
    InitMessage2Info(0, info);
    info.Lines[0].Text = "データを削除しますか？";
    ShowMessageBox2(info);
}

void ShowUnexpectedBox()
{
    TMessageInfoRec info;
    InitMessageInfo(info);
    info.Caption = "確認";
    info.LabelText = "他のコンピュータで使用中です。";
    ShowMessageBox(info);
}

TEST(UnexpectedBoxGuardTest, ClosesABoxNobodyAnswersAndFailsNamingItsText)
{
    const qint64 grace = unexpected_box::MessageBoxGraceMs();
    unexpected_box::MessageBoxGraceMs() = 300;
    EXPECT_NONFATAL_FAILURE(ShowUnexpectedBox2(), "データを削除しますか？");
    EXPECT_NONFATAL_FAILURE(ShowUnexpectedBox(), "他のコンピュータで使用中です。");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    unexpected_box::MessageBoxGraceMs() = grace;
}

}  // namespace
