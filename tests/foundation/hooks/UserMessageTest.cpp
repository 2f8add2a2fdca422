/*
 * Tests that ShowUserMessage goes to the installed presenter and returns its answer, and that the
 * button at the given default index answers when no presenter is installed or the presenter's
 * queued answers have run out.
 */
#include "foundation/hooks/UserMessage.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

namespace {

TEST(UserMessage, GoesToTheInstalledPresenterAndReturnsItsAnswer)
{
    RecordingMessagePresenter presenter;
    presenter.answers.push_back(mrNo);
    // The first call takes mrNo from the queue of answers.
    EXPECT_EQ(ShowUserMessage("削除しますか？", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}),
              mrNo);
    // Once the queue is empty the default button answers.
    EXPECT_EQ(ShowUserMessage("続けますか？", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 1),
              mrNo);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[0].Text, "削除しますか？");
    EXPECT_EQ(presenter.shown[0].Type, TMsgDlgType::mtConfirmation);
}

TEST(UserMessage, WithoutPresenterTheDefaultButtonAnswers)
{
    ASSERT_EQ(MessagePresenter(), nullptr);
    // Index 1 of OK and Cancel is Cancel, so the answer is mrCancel.
    EXPECT_EQ(ShowUserMessage("x", TMsgDlgType::mtError, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, 1), mrCancel);
    {
        RecordingMessagePresenter presenter;
        EXPECT_EQ(MessagePresenter(), &presenter);
    }
    // The presenter installed itself for the block's life and took itself out at its end.
    EXPECT_EQ(MessagePresenter(), nullptr);
}

}  // namespace
