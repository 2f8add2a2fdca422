#include "controls/dialogs/HtmlHelp.h"

#include <QDesktopServices>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>

#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"
#include "support/ScopedEnv.h"

namespace {

class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

// The pages the program's screens open with F1: each must be installed.
const char* const ScreenPages[] = {"file01.html",   "kyoyudata.html", "tsusin01.html",   "tsusin02.html",
                                   "tsusin05.html", "tsusin06.html",  "tsusin07.html",   "tsusin08.html",
                                   "tsusin09.html", "tsusin10.html",  "cloudshare.html", "web_meeting.html"};

TEST(HtmlHelpTest, EveryPageTheScreensNameIsInstalledAndGoesToTheBrowserFromItsManualsFolder)
{
    dbtest::SavedGlobals saved;
    RecordingMessagePresenter messages;
    SystemDef.HelpDir = LEDRIX_HELP_SOURCE_DIR;
    ProgramKind = 0;
    BrowserStandIn browser;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
    EXPECT_EQ(OpenHtmlHelp("olm.html"), 0);
    for (const char* page : ScreenPages)
        EXPECT_EQ(OpenHtmlHelp(page), 0);
    EXPECT_EQ(OpenHtmlHelp(""), 0);
    ProgramKind = 4;
    EXPECT_EQ(OpenHtmlHelp("tsusin01.html"), 0);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().Text;
    ASSERT_EQ(browser.opened.size(), 1 + static_cast<qsizetype>(std::size(ScreenPages)));
    EXPECT_EQ(browser.opened[0], QUrl::fromLocalFile(QStringLiteral(LEDRIX_HELP_SOURCE_DIR "/olm.html")));
    EXPECT_EQ(browser.opened[3],
              QUrl::fromLocalFile(QStringLiteral(LEDRIX_HELP_SOURCE_DIR "/olm.files/tsusin01.html")));
}

TEST(HtmlHelpTest, AMissingPageIsNamedInAMessageAndNotOpened)
{
    dbtest::SavedGlobals saved;
    RecordingMessagePresenter messages;
    SystemDef.HelpDir = "/nonexistent/ledrix/help";
    ProgramKind = 0;
    BrowserStandIn browser;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
    EXPECT_EQ(OpenHtmlHelp("tsusin01.html"), 0);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(browser.opened.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].Text.find("ヘルプファイルが見つかりません。"), std::string::npos);
    EXPECT_NE(messages.shown[0].Text.find("/nonexistent/ledrix/help/olm.files/tsusin01.html"), std::string::npos);
}

// A desktop that cannot open the page (no launcher, or a platform without
// one) is named to the user rather than failing without a word.
TEST(HtmlHelpTest, ADesktopThatCannotOpenThePageIsNamed)
{
    dbtest::SavedGlobals saved;
    RecordingMessagePresenter messages;
    SystemDef.HelpDir = LEDRIX_HELP_SOURCE_DIR;
    ProgramKind = 0;
    QTemporaryDir emptyBin;
    const ScopedEnv path("PATH", emptyBin.path().toStdString());
    EXPECT_EQ(OpenHtmlHelp("file01.html"), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].Text.find("ヘルプを表示するブラウザを起動できませんでした。"), std::string::npos);
    EXPECT_NE(messages.shown[0].Text.find("/olm.files/file01.html"), std::string::npos);
}

}  // namespace

#include "HtmlHelpTest.moc"
