/*
 * Tests the cash-book loader window against fixture databases. A cash-book import runs by itself
 * once its modal window shows and then lists its log. An office-data import runs without the
 * window and shows it only when it stops. A replacement reloads the open data and its status
 * texts. CloseWhenDone must be armed before exec or RunWithoutWindow: its handler waits for cancel
 * to enable, may save a picture, then clicks cancel to end the modal run. StatusRecorder replaces
 * the global status hooks so a test can check which captions and panels an import touched.
 */
#include "comm/screens/TCashBookLoaderBox.h"

#include "comm/cashbook/CashBookFixture.h"
#include "foundation/data/AccInf.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/EraText.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using cashbooktest::CashBookTest;

// The program's status hooks, recording while the recorder lives.
struct StatusRecorder {
    // Each text hook call as "index text period", in call order.
    std::vector<std::string> captions;
    // Panel indexes passed to the refresh hook, in call order.
    std::vector<std::int32_t> panels;
    StatusRecorder()
    {
        StatusTextHook = [this](std::int32_t index, const std::string& text, std::int32_t, const std::string& period) {
            captions.push_back(std::to_string(index) + " " + text + " " + period);
        };
        StatusRefreshHook = [this](std::int32_t index, std::int32_t) { panels.push_back(index); };
    }
    // Both hooks capture this, so they are cleared here; otherwise a later call would reach a
    // recorder that no longer exists.
    ~StatusRecorder()
    {
        StatusTextHook = nullptr;
        StatusRefreshHook = nullptr;
    }
    // Copying is deleted because the hooks point at this object; a copy would record nothing.
    StatusRecorder(const StatusRecorder&) = delete;
    StatusRecorder& operator=(const StatusRecorder&) = delete;
};

class CashBookLoaderBoxTest : public CashBookTest {
protected:
    // Closes the window once its run has ended, after saving a picture of
    // it when LEDRIX_SCREEN_PNG_DIR names a folder.
    static void CloseWhenDone(TCashBookLoaderBox& box, const char* picture)
    {
        WhenModalShows([&box, picture](QWidget*) {
            // Waits up to 60 seconds for cancel to enable, taken as the end of the run, so the
            // picture shows the finished log.
            QTRY_VERIFY_WITH_TIMEOUT(box.btnCancel->isEnabled(), 60000);
            if (const char* folder = std::getenv("LEDRIX_SCREEN_PNG_DIR"))
                box.grab().save(QString::fromLocal8Bit(folder) + "/" + picture);
            QTest::mouseClick(box.btnCancel, Qt::LeftButton);
        });
    }
};

TEST_F(CashBookLoaderBoxTest, CashBookDataRunsByItselfOnceShownAndListsItsLog)
{
    // Entries in both the received and the company database give the import data on each side; the
    // warning row below concerns the cash balance between them.
    WriteCashEntry(ReceivedPath(), 5, 11000);
    WriteCashEntry(CompanyPath(), 7, 5500);
    TCashBookLoaderBox box;
    box.ImportKind = TImportKind::CashBookData;
    box.MergeMode = TMergeMode::Merge;
    box.SetReceiveDatabase(ReceivedPath());
    // No OK button is shown: this kind starts by itself when shown.
    EXPECT_FALSE(box.btnOk->isVisible());
    CloseWhenDone(box, "cashbookloaderbox.png");

    // exec returns only after the handler clicks cancel, and then gives 1.
    EXPECT_EQ(1, box.exec());
    EXPECT_EQ(1, box.GetResult());
    EXPECT_EQ(QStringLiteral("現金出納帳データの取り込みを行いました。"), box.lblTitle1->text());
    ASSERT_EQ(2, box.ListView1->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("警告"), box.ListView1->topLevelItem(0)->text(0));
    EXPECT_EQ(QStringLiteral("情報"), box.ListView1->topLevelItem(1)->text(0));
    // The first row is selected, its message below the list.
    EXPECT_TRUE(box.RichEdit1->toPlainText().startsWith(QStringLiteral("本データと出納帳データの間で現金残高")));
    // Selecting the second row replaces the text below the list with that row's message.
    box.ListView1->setCurrentItem(box.ListView1->topLevelItem(1));
    EXPECT_EQ(QStringLiteral("取り込み処理が成功しました。"), box.RichEdit1->toPlainText());
    EXPECT_TRUE(box.btnOutput->isEnabled());
}

TEST_F(CashBookLoaderBoxTest, OfficeDataRunsWithoutTheWindowAndShowsItOnlyWhenItFails)
{
    TCashBookLoaderBox quiet;
    quiet.ImportKind = TImportKind::OfficeData;
    quiet.MergeMode = TMergeMode::Merge;
    quiet.SetReceiveDatabase(ReceivedPath());
    // A run that succeeds never shows the window.
    quiet.RunWithoutWindow();
    EXPECT_EQ(1, quiet.GetResult());
    EXPECT_FALSE(quiet.isVisible());

    // This change to the received data makes the next run stop with -107; a stopped run shows the
    // window, so CloseWhenDone is armed before it.
    dbtest::ExecOn(ReceivedPath(), "UPDATE ACCDEF1 SET BUMON=2");
    // Kept to show below that a stopped run leaves SHOUGOU as it was.
    const std::string name = AccInf.SHOUGOU;
    const StatusRecorder status;
    TCashBookLoaderBox failing;
    failing.ImportKind = TImportKind::OfficeData;
    failing.MergeMode = TMergeMode::Merge;
    failing.SetReceiveDatabase(ReceivedPath());
    CloseWhenDone(failing, "cashbookloaderbox-stopped.png");
    failing.RunWithoutWindow();
    EXPECT_EQ(-107, failing.GetResult());
    EXPECT_EQ(QStringLiteral("データの取り込みが中止されました。"), failing.lblTitle1->text());
    EXPECT_EQ(QStringLiteral("下記の情報より、中止された理由を確認して下さい。"), failing.lblTitle2->text());
    // A stopped run leaves what the program shows of the open data alone.
    EXPECT_EQ(name, AccInf.SHOUGOU);
    EXPECT_TRUE(status.captions.empty());
    EXPECT_TRUE(status.panels.empty());
}

// A replacement changes the open data under the program: the window reads
// its information again and tells the status texts, as the program shows
// them.
TEST_F(CashBookLoaderBoxTest, AReplacementReloadsTheOpenDataAndItsStatusTexts)
{
    // A name set in the received data, so a replacement shows up both in AccInf.SHOUGOU and in the
    // first status caption.
    dbtest::ExecOn(ReceivedPath(), "UPDATE ACCDEF1 SET SHOUGOU='事務所送信'");
    const StatusRecorder status;
    TCashBookLoaderBox box;
    box.ImportKind = TImportKind::OfficeData;
    box.MergeMode = TMergeMode::Replace;
    box.SetReceiveDatabase(ReceivedPath());
    box.RunWithoutWindow();
    ASSERT_EQ(1, box.GetResult());
    EXPECT_EQ("事務所送信", AccInf.SHOUGOU);
    ASSERT_EQ(2u, status.captions.size());
    // Caption 0 is panel 0, the new name and the period text from KISHU and KIMATU; caption 1 only
    // has to start with panel index 1.
    EXPECT_EQ("0 事務所送信 " + GetKikanText(AccInf.KISHU, AccInf.KIMATU), status.captions[0]);
    EXPECT_EQ(0u, status.captions[1].find("1 "));
    // Panels are refreshed in order, 0 then 1.
    EXPECT_EQ((std::vector<std::int32_t>{0, 1}), status.panels);
}

}  // namespace
