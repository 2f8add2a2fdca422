// The wait windows' animation: the program's own animation beside the
// program plays while the window shows and moves on with each step; without
// the file the window shows without it.

#include "comm/screens/TfmWaitMess.h"
#include "comm/screens/TfmWaitMess2.h"
#include "comm/support/CommServers.h"
#include "foundation/program/SystemDef.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMovie>

#include <gtest/gtest.h>

namespace {

TEST(TfmWaitMessTest, TheProgramsAnimationPlaysAndMovesOnWithEachStep)
{
    TempFolder program;
    RunTool({"python3", LEDRIX_PROGRESS_ANIMATION_SCRIPT, program / "progress.avi"}, program.Path());
    const std::string savedDir = SystemDef.ProgramDir;
    SystemDef.ProgramDir = program.Path();
    {
        TfmWaitMess2 wait;
        wait.show();
        QMovie* movie = wait.Animation();
        ASSERT_NE(nullptr, movie);
        EXPECT_EQ(8, movie->frameCount());
        EXPECT_EQ(QMovie::Running, movie->state());
        EXPECT_EQ(QRect(40, wait.height() / 2 - 20, 32, 32), wait.Animate->geometry());
        wait.SetTexts({{QStringLiteral("a"), QStringLiteral("a 実行中"), QStringLiteral("a 終了")}});
        const int frame = movie->currentFrameNumber();
        wait.Step(1, comm::TProgressStep::Done);
        EXPECT_EQ((frame + 1) % 8, movie->currentFrameNumber());
        EXPECT_EQ(QStringLiteral("a 終了"), wait.Lines[0]->text());
    }
    SystemDef.ProgramDir = program / "elsewhere";
    {
        TfmWaitMess wait;
        wait.show();
        EXPECT_EQ(nullptr, wait.Animation());
        EXPECT_TRUE(wait.isVisible());
    }
    SystemDef.ProgramDir = savedDir;
}

}  // namespace
