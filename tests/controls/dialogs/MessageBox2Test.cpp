/*
 * Tests TMessageBox2 through its public widgets: each button's result, Help and Esc, Ctrl+C
 * copying, the agree check box, a catalogue message, the layout of short, multi-row and folded
 * lines, button widths, link lines, and which window owns a box. Record builds a record from a
 * button mask and a list of lines. Show registers a callback through WhenModalShows and then runs
 * ShowMessageBox2, whose return value is the result the tests check. Boxes that need no modal loop
 * are made, set up with SetupMessage and shown directly.
 */
#include "controls/dialogs/TMessageBox2.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

#include "controls/widgets/TxCheckBox.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"

namespace {

// Starts from InitMessage2Info(0, ...), sets the button mask and copies the lines into the record
// from index 0 on.
TMessage2InfoRec Record(std::uint16_t buttons, std::vector<std::string> lines = {"一行目"})
{
    TMessage2InfoRec info;
    InitMessage2Info(0, info);
    info.Buttons = buttons;
    for (std::size_t i = 0; i < lines.size(); ++i)
        info.Lines[i].Text = lines[i];
    return info;
}

// Shows the record modally and lets `act` work the box.
int Show(TMessage2InfoRec& info, std::function<void(TMessageBox2*)> act)
{
    // The callback is registered before ShowMessageBox2 because the modal call does not return
    // until the box closes; an ASSERT inside the lambda ends only the lambda.
    WhenModalShows([act](QWidget* modal) {
        auto* box = qobject_cast<TMessageBox2*>(modal);
        ASSERT_NE(box, nullptr);
        act(box);
    });
    return ShowMessageBox2(info);
}

TEST(MessageBox2Test, EachButtonGivesItsResult)
{
    const std::uint16_t buttons = Msg2Bit(mb2Yes) | Msg2Bit(mb2No) | Msg2Bit(mb2Cancel) | Msg2Bit(mb2Help);
    // Help is the fourth button and is not clicked here; the expected values are the results of
    // Yes, No and Cancel in that order.
    const int expected[] = {6, 7, 2};
    const char* captions[] = {"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ(&C)"};
    // A fresh record and box are used for each button, because every click closes the box.
    for (std::size_t i = 0; i < 3; ++i) {
        TMessage2InfoRec info = Record(buttons);
        const int result = Show(info, [i, &captions](TMessageBox2* box) {
            EXPECT_EQ(box->Buttons[i]->text(), QString::fromUtf8(captions[i]));
            QTest::mouseClick(box->Buttons[i], Qt::LeftButton);
        });
        EXPECT_EQ(result, expected[i]) << i;
    }
}

TEST(MessageBox2Test, HelpLeavesTheBoxOpenAndEscCancels)
{
    TMessage2InfoRec info = Record(Msg2Bit(mb2OK) | Msg2Bit(mb2Help));
    const int result = Show(info, [](TMessageBox2* box) {
        // Help is the second button shown; after it is clicked the box stays visible, and Esc then
        // closes it with 2, the same result Cancel gave above.
        QTest::mouseClick(box->Buttons[1], Qt::LeftButton);
        EXPECT_TRUE(box->isVisible());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2);
}

TEST(MessageBox2Test, CtrlCCopiesTheCaptionAndTenLines)
{
    TMessage2InfoRec info = Record(Msg2Bit(mb2OK), {"データが見つかりません。", "もう一度選択して下さい。"});
    info.Caption = "データ選択";
    TMessageBox2 box;
    box.SetupMessage(info);
    box.show();
    // The clipboard is cleared first, so whatever it holds afterwards was written by Ctrl+C.
    QApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    // The expected text is a rule, the caption, a rule, then all ten lines, each ended by CRLF:
    // the two with text and eight empty ones.
    const QString rule = QStringLiteral("---------------------------\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(),
              rule + QStringLiteral("データ選択\r\n") + rule +
                  QStringLiteral("データが見つかりません。\r\nもう一度選択して下さい。\r\n") +
                  QStringLiteral("\r\n").repeated(8));
}

TEST(MessageBox2Test, AgreeModeOneHoldsTheFirstButtonUntilTicked)
{
    TMessage2InfoRec info = Record(Msg2Bit(mb2OK) | Msg2Bit(mb2Cancel));
    info.AgreeMode = 1;
    info.AgreeText = "内容を確認しました";
    const int result = Show(info, [](TMessageBox2* box) {
        EXPECT_TRUE(box->btnAgree->isVisible());
        EXPECT_TRUE(box->btnAgree->hasFocus());
        EXPECT_FALSE(box->Buttons[0]->isEnabled());
        // The click lands six pixels from the check box's left edge, at half its height.
        QTest::mouseClick(box->btnAgree, Qt::LeftButton, {}, QPoint(6, box->btnAgree->height() / 2));
        EXPECT_TRUE(box->Buttons[0]->isEnabled());
        QTest::mouseClick(box->Buttons[0], Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
    // The record is passed by reference, and the ticked state is written back into it.
    EXPECT_TRUE(info.AgreeState);

    TMessage2InfoRec blank = Record(Msg2Bit(mb2OK));
    blank.AgreeMode = 1;
    // An agree text of blanks only counts as none: the check box stays hidden and the first button
    // is enabled.
    blank.AgreeText = "  ";
    TMessageBox2 box;
    box.SetupMessage(blank);
    box.show();
    EXPECT_FALSE(box.btnAgree->isVisible());
    EXPECT_TRUE(box.Buttons[0]->isEnabled());
}

TEST(MessageBox2Test, CatalogueMessageShowsItsLinesAndColours)
{
    TMessage2InfoRec info;
    // The catalogue id alone supplies the caption, the lines, their colours and the buttons; the
    // third label is red, the first black, and only two buttons are shown.
    info.MessageId = 0x10002011;
    TMessageBox2 box;
    box.SetupMessage(info);
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("確認"));
    EXPECT_EQ(box.Labels[1]->text(), QStringLiteral("よろしいですか？"));
    EXPECT_EQ(box.Labels[2]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(box.Labels[0]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_TRUE(box.Buttons[1]->isVisible());
    EXPECT_FALSE(box.Buttons[2]->isVisible());
}

TEST(MessageBox2Test, EveryLineWithTextFitsInTheBox)
{
    // Nine lines, a gap of empty lines, and ten lines: every line with text must end inside the
    // client panel, which in turn must end above the bottom panel.
    const std::vector<std::vector<std::string>> cases = {
        {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
        {"1", "", "", "", "5"},
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
    };
    for (const auto& lines : cases) {
        TMessage2InfoRec info = Record(Msg2Bit(mb2OK), lines);
        TMessageBox2 box;
        box.SetupMessage(info);
        box.show();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Empty lines are skipped, because their labels are not checked.
            if (lines[i].empty())
                continue;
            const QRect label = box.Labels[i]->geometry();
            EXPECT_LE(label.bottom(), box.pnlClient->height()) << lines.size() << " lines, line " << i + 1;
            EXPECT_LE(box.pnlClient->height(), box.pnlBottom->y());
        }
    }
}

TEST(MessageBox2Test, ADetailOfSeveralRowsPushesTheLinesBelowItDown)
{
    // The way a database error reaches the box: a title, a detail whose
    // engine text runs to several rows, then the code's explanation.
    TMessage2InfoRec info = Record(Msg2Bit(mb2OK), {"タイトル", "\nErrCode<335544569>  SQLCODE<-204>",
                                                    "\nDynamic SQL Error\nSQL error code = -204\nProcedure unknown\n"
                                                    "FILEOPERATION",
                                                    "", "\n（動的SQL エラー）", "\n"});
    TMessageBox2 box;
    box.SetupMessage(info);
    box.show();
    int previousBottom = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        if (info.Lines[i].Text.empty())
            continue;
        const QRect label = box.Labels[i]->geometry();
        EXPECT_GE(label.top(), previousBottom) << "line " << i + 1 << " is drawn over the line above it";
        EXPECT_LE(label.bottom(), box.pnlClient->height()) << "line " << i + 1;
        // QRect::bottom is the last pixel row inside the rectangle, so the next label may start
        // one row below it.
        previousBottom = label.bottom() + 1;
    }
}

// A copy refused with long paths (the source's and the copy's, one line of
// the box each way the message reaches it): the paths fold into rows, whole
// and in order, and the box stays within the screen. A Japanese line longer
// than the screen folds too.
TEST(MessageBox2Test, LongPathsFoldIntoRowsSoTheBoxFitsTheScreen)
{
    // The 120 repeated letters make the path wider than the screen, and 80 repetitions of the
    // four-character word make a 320-character Japanese line.
    const std::string root = "/home/yamada-taro/Documents/clients/yamada/accounting-data/2025/" +
                             std::string(120, 'x') + "/LedrixZaimuData/0003";
    const std::string copied = "\"" + root + "/*\" を \"" + root + "/.qhzpaste-a1B2c3\" へ複写できませんでした。";
    std::string longJapanese;
    for (int i = 0; i < 80; ++i)
        longJapanese += "貼り付け";
    TMessage2InfoRec info = Record(Msg2Bit(mb2OK), {copied, "", "[詳細情報]", root, longJapanese});
    TMessageBox2 box;
    box.SetupMessage(info);
    box.show();
    const int screenWidth = box.screen()->availableGeometry().width();
    EXPECT_LT(box.frameGeometry().width(), screenWidth);
    for (const std::size_t i : {std::size_t{0}, std::size_t{3}, std::size_t{4}}) {
        const QLabel* label = box.Labels[i];
        EXPECT_TRUE(label->text().contains(QLatin1Char('\n'))) << "line " << i + 1 << " is not folded";
        // Taking the inserted breaks out of a folded label gives the original line back, so
        // folding only adds breaks.
        EXPECT_EQ(QString::fromStdString(info.Lines[i].Text), label->text().remove(QLatin1Char('\n')));
        EXPECT_LE(label->geometry().right(), box.pnlClient->width()) << "line " << i + 1;
        EXPECT_LE(label->geometry().bottom(), box.pnlClient->height()) << "line " << i + 1;
    }
    // Paths end their rows after a "/" where they can.
    for (const QString& row : box.Labels[3]->text().split(QLatin1Char('\n')).mid(0, 1))
        EXPECT_TRUE(row.endsWith(QLatin1Char('/'))) << row.toStdString();
    // Ctrl+C still copies each line as it was given.
    EXPECT_EQ(copied, box.ShownInfo().Lines[0].Text);
}

TEST(MessageBox2Test, AReplacedCaptionWidensItsButtonButNeverNarrowsIt)
{
    TMessage2InfoRec info = Record(Msg2Bit(mb2OK) | Msg2Bit(mb2Cancel));
    info.ButtonCaptions = {"データを選択し直す(&R)", "X", ""};
    TMessageBox2 box;
    box.SetupMessage(info);
    box.show();
    // The width is the caption's advance times 1.3, truncated; the ampersand is left out of the
    // measured text because it marks the mnemonic and is not drawn.
    const int textWidth = box.Buttons[0]->fontMetrics().horizontalAdvance(QStringLiteral("データを選択し直す(R)"));
    EXPECT_EQ(box.Buttons[0]->width(), static_cast<int>(textWidth * 1.3));
    // A short caption keeps the button's 75-pixel width.
    EXPECT_EQ(box.Buttons[1]->width(), 75);
    EXPECT_EQ(box.Buttons[1]->text(), QStringLiteral("X"));
    // Two buttons stand ten pixels either side of the centre.
    EXPECT_EQ(box.Buttons[0]->geometry().right() + 1, box.width() / 2 - 10);
    EXPECT_EQ(box.Buttons[1]->x(), box.width() / 2 + 10);
}

// The slot QDesktopServices calls for https addresses: it records every address and throws when
// fail is set, so the test can check that the box reports the error itself.
class LinkHandler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    bool fail = false;
public slots:
    void Open(const QUrl& url)
    {
        opened << url;
        if (fail)
            throw std::runtime_error("ブラウザを起動できません。");
    }
};

TEST(MessageBox2Test, LinkLinesOpenTheirAddressAndAFailureIsShownNotThrown)
{
    RecordingMessagePresenter messages;
    LinkHandler handler;
    // The handler is registered by the name of its slot and unregistered at the end of the test,
    // so later tests do not reach it.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &handler, "Open");
    TMessage2InfoRec info = Record(Msg2Bit(mb2OK), {"詳しくは", "サポートページ"});
    info.Lines[1].Link = "https://example.com/support";
    TMessageBox2 box;
    box.SetupMessage(info);
    box.show();
    QLabel* link = box.Labels[1];
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(link->font().underline());
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(handler.opened.size(), 1);
    EXPECT_EQ(handler.opened[0], QUrl(QStringLiteral("https://example.com/support")));
    // After a click the link turns from blue to purple.
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(128, 0, 128));

    handler.fail = true;
    QTest::mouseClick(link, Qt::LeftButton);
    // The exception's text is shown as an error message and the box stays open.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Text, "ブラウザを起動できません。");
    EXPECT_EQ(messages.shown[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(box.isVisible());
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

}  // namespace

#include "MessageBox2Test.moc"

// The moment after another window of the program closed, no window is
// active: the box still belongs to the form the operator was on, comes up
// over it, and gives it the keys back when it closes.
TEST(MessageBox2OwnerTest, ABoxAskedForWithNoWindowActiveSitsOverTheFormAndGivesItTheKeysBack)
{
    QWidget form;
    form.setWindowTitle(QStringLiteral("form"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    {
        // The second window lives only inside this block; once it is destroyed, the test waits
        // until no window of the program is active.
        QWidget progress;
        progress.show();
        progress.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&progress));
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }));
    QWidget* owner = nullptr;
    bool active = false;
    TMessage2InfoRec info = Record(Msg2Bit(mb2OK));
    const int result = Show(info, [&](TMessageBox2* box) {
        owner = box->parentWidget();
        active = box->isActiveWindow();
        // Return presses OK, which gives result 1.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(owner, &form);
    EXPECT_TRUE(active);
    // After the box closes, the form becomes the active window again.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}
