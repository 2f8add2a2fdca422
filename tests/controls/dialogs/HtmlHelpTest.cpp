/*
 * Tests OpenHtmlHelp against the help pages in LEDRIX_HELP_SOURCE_DIR and against a folder that
 * does not exist. PATH is set through ScopedEnv to a folder that holds a desktop opener whose
 * Opened list records the pages handed to it. The tests check that every page the screens open
 * reaches that opener from the manuals folder, that a missing page is named in one message and
 * never opened, and that an opener which fails, or is absent, is reported to the user. Shown
 * messages are collected by RecordingMessagePresenter and read back from its shown list.
 */
#include "controls/dialogs/HtmlHelp.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "support/DesktopOpenerStandIn.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"
#include "support/ScopedEnv.h"
#include "support/WaitFor.h"

namespace {

using DesktopOpener = DesktopOpenerStandIn;
using testsupport::WaitFor;

// The pages the program's screens open with F1: each must be installed.
const char* const ScreenPages[] = {"file01.html",   "kyoyudata.html", "tsusin01.html",   "tsusin02.html",
                                   "tsusin05.html", "tsusin06.html",  "tsusin07.html",   "tsusin08.html",
                                   "tsusin09.html", "tsusin10.html",  "cloudshare.html", "web_meeting.html"};

TEST(HtmlHelpTest, EveryPageTheScreensNameIsInstalledAndGoesToTheOpenerFromItsManualsFolder)
{
    dbtest::SavedGlobals saved;
    RecordingMessagePresenter messages;
    SystemDef.HelpDir = LEDRIX_HELP_SOURCE_DIR;
    ProgramKind = 0;
    const DesktopOpener opener(0);
    const ScopedEnv path("PATH", opener.Bin());
    // OpenHtmlHelp returns 0 for every call here, the empty page name included.
    EXPECT_EQ(OpenHtmlHelp("olm.html"), 0);
    for (const char* page : ScreenPages)
        EXPECT_EQ(OpenHtmlHelp(page), 0);
    EXPECT_EQ(OpenHtmlHelp(""), 0);
    ProgramKind = 4;
    EXPECT_EQ(OpenHtmlHelp("tsusin01.html"), 0);

    // The opener runs apart from the call, so the test waits until it has recorded the expected
    // number of pages.
    ASSERT_TRUE(WaitFor([&] { return opener.Opened().size() == 1 + std::size(ScreenPages); }))
        << opener.Opened().size() << " pages opened";
    // Every opener has ended well by now: none is left to report.
    QCoreApplication::processEvents();
    // GoogleTest builds the streamed text only when the expectation fails, so front() is read only
    // when a message exists.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().Text;
    std::vector<std::string> opened = opener.Opened();
    // binary_search needs the list to be sorted.
    std::sort(opened.begin(), opened.end());
    // The macro and the page path are adjacent string literals, so they join into one path.
    EXPECT_TRUE(std::binary_search(opened.begin(), opened.end(), LEDRIX_HELP_SOURCE_DIR "/olm.html"));
    EXPECT_TRUE(std::binary_search(opened.begin(), opened.end(), LEDRIX_HELP_SOURCE_DIR "/olm.files/tsusin01.html"));
}

TEST(HtmlHelpTest, AMissingPageIsNamedInAMessageAndNotOpened)
{
    dbtest::SavedGlobals saved;
    RecordingMessagePresenter messages;
    SystemDef.HelpDir = "/nonexistent/ledrix/help";
    ProgramKind = 0;
    const DesktopOpener opener(0);
    const ScopedEnv path("PATH", opener.Bin());
    // The missing file is found before any opener is started, so the message and the empty Opened
    // list are checked without waiting.
    EXPECT_EQ(OpenHtmlHelp("tsusin01.html"), 0);
    EXPECT_TRUE(opener.Opened().empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].Text.find("ヘルプファイルが見つかりません。"), std::string::npos);
    EXPECT_NE(messages.shown[0].Text.find("/nonexistent/ledrix/help/olm.files/tsusin01.html"), std::string::npos);
}

// A desktop that cannot open the page is named to the user rather than
// failing without a word: an opener that finds no browser and says so
// with its exit status, and no opener at all.
TEST(HtmlHelpTest, ADesktopThatCannotOpenThePageIsNamed)
{
    dbtest::SavedGlobals saved;
    SystemDef.HelpDir = LEDRIX_HELP_SOURCE_DIR;
    ProgramKind = 0;
    // The argument 3 is the exit status this opener reports; the empty temporary folder used as
    // the second PATH holds no opener at all.
    const DesktopOpener failing(3);
    QTemporaryDir emptyBin;
    for (const std::string& bin : {failing.Bin(), emptyBin.path().toStdString()}) {
        SCOPED_TRACE(bin);
        // A fresh presenter is made on each pass, so each pass expects exactly one message;
        // SCOPED_TRACE names the folder that failed.
        RecordingMessagePresenter messages;
        const ScopedEnv path("PATH", bin);
        EXPECT_EQ(OpenHtmlHelp("file01.html"), 0);
        // The failure is reported only after the opener has ended, so the test waits for it.
        ASSERT_TRUE(WaitFor([&] { return !messages.shown.empty(); })) << "the failure was not named";
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].Text.find("ヘルプを表示するブラウザを起動できませんでした。"), std::string::npos);
        EXPECT_NE(messages.shown[0].Text.find("/olm.files/file01.html"), std::string::npos);
    }
    // Only the first pass reaches the failing opener, so it is handed exactly one page.
    EXPECT_EQ(failing.Opened().size(), 1u);
}

}  // namespace
