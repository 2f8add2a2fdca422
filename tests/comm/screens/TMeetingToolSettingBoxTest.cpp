// The web-meeting settings dialog on a connected company data set, driven
// by mouse and keys: the enabling rule, the save of the settings page, the
// start prompt before a send and the refusals.

#include "comm/screens/TMeetingToolSettingBox.h"

#include "comm/support/CompanyDataFixture.h"
#include "controls/widgets/TLedrixExDateEdit.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxMaskEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/stores/AccRegStore.h"
#include "support/QueryRows.h"
#include "support/RecordingMessagePresenter.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Registered as the https URL handler, so a test sees which addresses the dialog opens and no
// browser starts.
class PageRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // setUrlHandler names this slot by the string "Open", so it must stay a slot with that name.
    void Open(const QUrl& url) { opened << url.toString(); }
};

// A click on the box or button itself, not on the empty end of its row.
void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

class TMeetingToolSettingBoxTest : public commtest::CompanyDataTest {
protected:
    void SetUp() override
    {
        CompanyDataTest::SetUp();
        // The dialog loads and stores its settings in this connected data. CLOUD_LINE 0 and an
        // empty ID and password leave the ID fields editable; a test that needs otherwise sets
        // them itself.
        ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
        AccInf.CLOUD_LINE = 0;
        AccInf.WEB_HOLDER.clear();
        AccInf.PASWORD.clear();
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base TearDown, ahead of the company data it was built
        // on.
        dialog.reset();
        CompanyDataTest::TearDown();
    }
    // The dialog as a caller makes it: created right before use, so it
    // loads what is stored now.
    TMeetingToolSettingBox& Open(int mode)
    {
        dialog = std::make_unique<TMeetingToolSettingBox>();
        dialog->SyoriType = mode;
        dialog->Setup(true);
        dialog->show();
        // qWait(0) processes pending events so the shown dialog is laid out before any click.
        QTest::qWait(0);
        return *dialog;
    }
    // Each result row as one string, the columns joined by commas, e.g. "abcd12345678,ABC123".
    std::vector<std::string> Stored(const std::string& sql) const { return dbtest::QueryRows(DM->IBDatabaseDAT, sql); }

    // Records the messages the dialog raises; tests clear shown between clicks so each check sees
    // only that click's messages.
    RecordingMessagePresenter messages;
    std::unique_ptr<TMeetingToolSettingBox> dialog;
};

TEST_F(TMeetingToolSettingBoxTest, TheTwoBoxesEnableAddressAndId)
{
    TMeetingToolSettingBox& box = Open(0);
    // Before the use box is ticked, the address, the mail-send box and the ID are all disabled.
    EXPECT_FALSE(box.MemoUrl->isEnabled());
    EXPECT_FALSE(box.cboxMailSousin->isEnabled());
    EXPECT_FALSE(box.txtConID->isEnabled());

    Click(box.cboxMeetingUse);
    EXPECT_TRUE(box.MemoUrl->isEnabled());
    EXPECT_TRUE(box.btnPaste->isEnabled());
    EXPECT_FALSE(box.txtConID->isEnabled());

    // The mail-send box, enabled by the first tick, in turn enables the ID, the password and the
    // address button.
    Click(box.cboxMailSousin);
    EXPECT_TRUE(box.txtConID->isEnabled());
    EXPECT_TRUE(box.txtConPasswd->isEnabled());
    EXPECT_TRUE(box.btnMailAddress->isEnabled());
}

TEST_F(TMeetingToolSettingBoxTest, CloudSharedDataKeepsItsIdAndPassword)
{
    // CLOUD_LINE 3 with ConnectionMode 0 keeps ID and password locked even with both boxes ticked;
    // the note says why, and the address button still works.
    AccInf.CLOUD_LINE = 3;
    ConnectionMode = 0;
    TMeetingToolSettingBox& box = Open(0);
    Click(box.cboxMeetingUse);
    Click(box.cboxMailSousin);
    EXPECT_FALSE(box.txtConID->isEnabled());
    EXPECT_FALSE(box.txtConPasswd->isEnabled());
    EXPECT_TRUE(box.lblConIDNote->isEnabled());
    EXPECT_EQ(QStringLiteral("クラウドシェアデータのため変更できません"), box.lblConIDNote->text());
    EXPECT_TRUE(box.btnMailAddress->isEnabled());
}

TEST_F(TMeetingToolSettingBoxTest, OkChecksTheEntriesThenStoresThem)
{
    TMeetingToolSettingBox& box = Open(0);
    Click(box.cboxMeetingUse);
    Click(box.cboxMailSousin);
    box.MemoUrl->setFocus();
    // An upper-case scheme is refused with the message below and the dialog stays open.
    QTest::keyClicks(box.MemoUrl, QStringLiteral("HTTPS://zoom.example/j/9"));
    box.btnOK->Click();
    EXPECT_TRUE(messages.Shows("Web会議のURLが \"https://\" 又は \"http://\" で始まっていません。"));
    EXPECT_TRUE(box.isVisible());

    // A leading space passes the check; the URL stored at the end has it trimmed.
    box.MemoUrl->setPlainText(QStringLiteral(" https://zoom.example/j/9"));
    box.txtConID->setFocus();
    // Typing starts at position 0 of the masked ID; '#' is filtered, leaving eight of the twelve
    // characters with the mask's hyphens, "abcd-1234-    ".
    box.txtConID->setCursorPosition(0);
    QTest::keyClicks(box.txtConID, QStringLiteral("abcd12#34"));
    messages.shown.clear();
    box.btnOK->Click();
    EXPECT_TRUE(messages.Shows("通信ＩＤを設定する場合はスペース無しの英数12桁で入力してください。"));
    EXPECT_EQ("abcd-1234-    ", box.CommunicationIdText()) << "the key filter drops '#'";

    // Four more characters complete the twelve. The password is typed with a space and stored as
    // "ABC123".
    QTest::keyClicks(box.txtConID, QStringLiteral("5678"));
    box.txtConPasswd->setFocus();
    QTest::keyClicks(box.txtConPasswd, QStringLiteral("AB C123"));
    messages.shown.clear();
    box.btnOK->Click();
    EXPECT_TRUE(messages.Shows("Web会議の情報を登録します。よろしいですか？"));
    // After the confirmation the dialog is accepted; the ID is stored without its hyphens and
    // CloudKind becomes 1.
    EXPECT_EQ(QDialog::Accepted, box.result());
    EXPECT_EQ((std::vector<std::string>{"abcd12345678,ABC123"}),
              Stored("SELECT WEB_HOLDER,PASWORD FROM ACCDEF1 WHERE REC=1"));
    const TMeetingSettings stored = LoadMeetingSettings(DM->IBDatabaseDAT);
    EXPECT_EQ(1, stored.MeetingUse);
    EXPECT_EQ("https://zoom.example/j/9", stored.MeetingUrl);
    EXPECT_EQ(1, AccInf.CloudKind);
}

TEST_F(TMeetingToolSettingBoxTest, PromptPreselectsTheStoredChoice)
{
    const TDateTime day = EncodeDate(2026, 5, 1);
    // Stored with seconds; the field reads back 10:30, so the seconds are dropped.
    SaveMeetingDate(mdGiven, day + EncodeTime(10, 30, 45, 0));
    TMeetingToolSettingBox& given = Open(1);
    EXPECT_EQ(QStringLiteral("Web会議　ミーティング日時を指定"), given.windowTitle());
    EXPECT_TRUE(given.btnContactHizuke->isChecked());
    EXPECT_TRUE(given.txtContactHizuke->isEnabled());
    EXPECT_DOUBLE_EQ(day + EncodeTime(10, 30, 0, 0), given.txtContactHizuke->GetExDateEditValue());
    // F1 is hidden in the prompt mode.
    EXPECT_FALSE(given.F1->isVisible());

    // The later choice leaves the date field disabled and empty.
    SaveMeetingDate(mdAnnouncedLater, 0);
    TMeetingToolSettingBox& later = Open(1);
    EXPECT_TRUE(later.btnContactLater->isChecked());
    EXPECT_FALSE(later.txtContactHizuke->isEnabled());
    EXPECT_TRUE(later.txtContactHizuke->IsEmpty());

    // Choosing a given date with no date entered is refused and keeps the dialog open.
    Click(later.btnContactHizuke);
    later.btnOK->Click();
    EXPECT_TRUE(messages.Shows("会議の開始日時が入力されていません。"));
    EXPECT_TRUE(later.isVisible());

    // The no-meeting choice needs no date and is stored as mdNoMeeting.
    Click(later.btnContactNone);
    later.btnOK->Click();
    EXPECT_EQ(QDialog::Accepted, later.result());
    EXPECT_EQ(mdNoMeeting, LoadMeetingSettings(DM->IBDatabaseDAT).DateChoice);
}

TEST_F(TMeetingToolSettingBoxTest, NothingIsAskedOrOpenedWithoutAMeeting)
{
    // Settings stored with the first flag false, so there is no meeting even though a URL is
    // present.
    ASSERT_TRUE(SaveMeetingSettings(DM->IBDatabaseDAT, false, "https://zoom.example/j/9", true, "", ""));
    TMeetingToolSettingBox box;
    // AskMeetingDate returns 0 without showing the box.
    EXPECT_EQ(0, box.AskMeetingDate());
    EXPECT_FALSE(box.isVisible());
    box.SetParams({"SyoriType=2"});
    // Execute with SyoriType 2 refuses with -1 and tells the user.
    EXPECT_EQ(-1, box.Execute(true));
    EXPECT_TRUE(messages.Shows("Web会議が設定されていません。"));
}

// Without a server in the installation the guide has no address: the user
// is told so instead of a browser opening "https:///...".
TEST_F(TMeetingToolSettingBoxTest, TheGuideOpensOnTheNamedServerAndWithoutOneSaysSo)
{
    // The server name is global, so it is saved here and put back before the checks.
    const std::string savedServer = AppInfo.Application.WebNavigoreServer;
    PageRecorder browser;
    // Every https open goes through browser.Open.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
    TMeetingToolSettingBox& box = Open(0);
    AppInfo.Application.WebNavigoreServer.clear();
    QTest::mouseClick(box.lblLinkUrl, Qt::LeftButton);
    EXPECT_TRUE(messages.Shows("接続先のサーバーが設定されていないため、ページを開けません。"));
    EXPECT_TRUE(browser.opened.isEmpty()) << browser.opened.join(u' ').toStdString();

    AppInfo.Application.WebNavigoreServer = "navi.example";
    QTest::mouseClick(box.lblLinkUrl, Qt::LeftButton);
    // The handler is removed and the server restored before the checks, so a failing EXPECT leaves
    // neither changed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    AppInfo.Application.WebNavigoreServer = savedServer;
    EXPECT_EQ(browser.opened, QStringList{QStringLiteral("https://navi.example/web_meeting_guide.html")});
}

}  // namespace

#include "TMeetingToolSettingBoxTest.moc"
