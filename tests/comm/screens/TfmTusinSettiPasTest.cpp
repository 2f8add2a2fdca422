// The password confirmation driven by keys: it closes with OK only when the
// box is ticked and the password matches, and says why otherwise.

#include "comm/screens/TfmTusinSettiPas.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "support/RecordingMessagePresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts with the dialog shown and the focus in the password edit; messages is declared
// before dialog, so it is built before the dialog and destroyed after it.
class TfmTusinSettiPasTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Label2 holds the password the typed one is compared with: the cases below accept
        // "AB12cd" and refuse "AB12ce".
        dialog.Label2->setText(QStringLiteral("AB12cd"));
        dialog.show();
        // Processes pending events once the window is shown, before the focus is set.
        QTest::qWait(0);
        dialog.txtConPasswd->setFocus();
    }

    RecordingMessagePresenter messages;
    TfmTusinSettiPas dialog;
};

TEST_F(TfmTusinSettiPasTest, OkNeedsTheTickAndTheRightPassword)
{
    struct TCase {
        const char* Name;
        bool Tick;
        const char* Typed;
        QString BoxCaption;
        std::string Message;  // empty: the dialog closes with OK
    };
    // The two unticked cases differ only in the box caption, and each expected complaint quotes
    // that caption, so the message is built from CheckBox1's text.
    const TCase cases[] = {
        {"not ticked, delete", false, "AB12cd", QStringLiteral("削除処理を実行します"),
         "「削除処理を実行します」をチェックしてください。"},
        {"not ticked, release", false, "AB12cd", QStringLiteral("解除処理を実行します"),
         "「解除処理を実行します」をチェックしてください。"},
        {"wrong password", true, "AB12ce", QStringLiteral("削除処理を実行します"), "パスワードが違います。"},
        {"right password", true, "AB12cd", QStringLiteral("削除処理を実行します"), ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        messages.shown.clear();
        // The result is reset and the dialog shown again so each case starts from an open dialog
        // with no result, whatever the case before left.
        dialog.setResult(0);
        dialog.show();
        dialog.CheckBox1->setText(c.BoxCaption);
        dialog.CheckBox1->setChecked(c.Tick);
        dialog.txtConPasswd->clear();
        dialog.txtConPasswd->setFocus();
        // Typed key by key so the edit's own key filter sees each character; all of "AB12cd"
        // passes it.
        QTest::keyClicks(dialog.txtConPasswd, QString::fromLatin1(c.Typed));
        dialog.btnOK->Click();
        if (c.Message.empty()) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(mrOk, dialog.result());
            EXPECT_FALSE(dialog.isVisible());
        } else {
            ASSERT_EQ(1u, messages.shown.size());
            EXPECT_EQ(c.Message, messages.shown[0].Text);
            EXPECT_EQ(0, dialog.result());
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(QString::fromLatin1(c.Typed), dialog.txtConPasswd->text());  // kept in place
        }
    }
}

TEST_F(TfmTusinSettiPasTest, TheEditTakesSixLettersOrDigitsOnly)
{
    // Typed key by key; a full-width letter arrives as the key's text.
    for (const QChar c : QStringLiteral("a-Ｂ1 2345678")) {
        // Characters below 128 carry their upper-case code as the key, as Qt key codes do; others
        // carry key 0 and only the text. Traced: a is kept; '-', the full-width Ｂ and the blank
        // are dropped; 1 to 5 fill the six places; 6, 7 and 8 are refused.
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0, Qt::NoModifier,
                        QString(c));
        QApplication::sendEvent(dialog.txtConPasswd, &press);
    }
    EXPECT_EQ(QStringLiteral("a12345"), dialog.txtConPasswd->text());
}

TEST_F(TfmTusinSettiPasTest, APastedBlankIsReportedWhenLeavingTheEdit)
{
    // setText skips the key filter, so the blank reaches the edit.
    dialog.txtConPasswd->setText(QStringLiteral("ab 12"));  // as a paste leaves it
    dialog.CheckBox1->setFocus();
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("パスワードはスペース（空白）なしの英数６桁以内で入力して下さい。", messages.shown[0].Text);
    // Events are processed before the focus is checked; the focus must be back in the edit after
    // the complaint.
    QTest::qWait(0);
    EXPECT_TRUE(dialog.txtConPasswd->hasFocus());
}

TEST_F(TfmTusinSettiPasTest, EscCancels)
{
    dialog.ESC->Click();
    EXPECT_EQ(mrCancel, dialog.result());
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
