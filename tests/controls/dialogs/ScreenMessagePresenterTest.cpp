/*
 * Checks how the screen presenter turns the engine's TUserMessage into a TMessageBox2: text split
 * into label lines, caption choice, button order, default focus and the modal result returned.
 * MessageBoxRecordOf builds the box's record without showing anything, so most checks need no
 * modal loop. The one test that installs the screen presenter saves the previous presenter and
 * puts it back at its end.
 */
#include "controls/dialogs/ScreenMessagePresenter.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/dialogs/ApplicationTitle.h"
#include "controls/dialogs/TMessageBox2.h"
#include "support/ModalDriver.h"

namespace {

TEST(ScreenMessagePresenterTest, MessagesOfTheEngineShowInTheMessageBox)
{
    // Kept so SetMessagePresenter at the end can restore it and later tests keep the presenter
    // they had.
    IMessagePresenter* previous = MessagePresenter();
    InstallScreenMessagePresenter();
    // Registered before ShowUserMessage, whose box is modal and does not return until answered.
    // The handler inspects the box and answers it by pressing Space on the second button.
    WhenModalShows([](QWidget* modal) {
        auto* box = qobject_cast<TMessageBox2*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("確認"));
        EXPECT_EQ(box->Labels[0]->text(), QStringLiteral("データを削除します。"));
        EXPECT_EQ(box->Labels[1]->text(), QStringLiteral("よろしいですか？"));
        EXPECT_EQ(box->Buttons[0]->text(), QStringLiteral("はい(&Y)"));
        EXPECT_EQ(box->Buttons[1]->text(), QStringLiteral("いいえ(&N)"));
        // DefaultButton 1 picks the second of the buttons given, mbNo, so the focus starts on
        // "いいえ".
        EXPECT_TRUE(box->Buttons[1]->hasFocus());
        QTest::keyClick(box->Buttons[1], Qt::Key_Space);
    });
    TUserMessage message;
    // "\r" separates lines, so this text fills Labels[0] and Labels[1].
    message.Text = "データを削除します。\rよろしいですか？";
    message.Caption = "確認";
    message.Type = TMsgDlgType::mtConfirmation;
    message.Buttons = {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
    message.DefaultButton = 1;
    // The Space press on Buttons[1] closes the box with mrNo, which ShowUserMessage passes back.
    EXPECT_EQ(ShowUserMessage(message), mrNo);
    SetMessagePresenter(previous);
}

// A message without a caption of its own speaks with the program's title,
// which is not the toolkit's display name: that one would be appended to the
// title of every window.
TEST(ScreenMessagePresenterTest, AMessageWithoutCaptionTakesTheProgramsTitle)
{
    // Read first, so the last check can show that SetApplicationTitle left the toolkit's display
    // name as it was.
    const QString displayName = QGuiApplication::applicationDisplayName();
    SetApplicationTitle(QStringLiteral("連動ﾃﾞｰﾀの作成"));
    TUserMessage message;
    message.Text = "アプリケーションは既に起動しています。";
    EXPECT_EQ(MessageBoxRecordOf(message).Caption, "連動ﾃﾞｰﾀの作成");
    message.Caption = "確認";
    EXPECT_EQ(MessageBoxRecordOf(message).Caption, "確認");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), displayName);
    // Cleared so later tests do not inherit the title.
    SetApplicationTitle(QString());
}

TEST(ScreenMessagePresenterTest, RecordKeepsEveryLineAndTheDefaultButton)
{
    TUserMessage message;
    message.Text = "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12";
    message.Type = TMsgDlgType::mtError;
    message.Buttons = {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbOK};
    message.DefaultButton = 0;
    const TMessage2InfoRec info = MessageBoxRecordOf(message);
    // mtError becomes MessageType 1 in the record.
    EXPECT_EQ(info.MessageType, 1);
    EXPECT_EQ(info.Lines[0].Text, "1");
    EXPECT_EQ(info.Lines[8].Text, "9");
    EXPECT_EQ(info.Lines[9].Text, "10\n11\n12");
    // Shown in the order of the bits: OK, Cancel, Retry.
    EXPECT_EQ(Message2ShownButtons(info.Buttons), (std::vector<int>{mb2OK, mb2Cancel, mb2Retry}));
    // DefaultButton 0 names mbCancel, the first button given. In the shown order OK, Cancel, Retry
    // that button is index 1, so the record's default is 1.
    EXPECT_EQ(info.DefaultButton, 1);

    TMessageBox2 box;
    box.SetupMessage(info);
    box.show();
    // The folded tenth label is three lines high and must still end inside the client panel.
    EXPECT_LE(box.Labels[9]->geometry().bottom(), box.pnlClient->height());
}

}  // namespace
