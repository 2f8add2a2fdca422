#include "comm/screens/TCashBookLoaderBox.h"

#include "comm/cashbook/CashBookFixture.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using cashbooktest::CashBookTest;

class CashBookLoaderBoxTest : public CashBookTest {
protected:
    // Closes the window once its run has ended, after saving a picture of
    // it when LEDRIX_SCREEN_PNG_DIR names a folder.
    static void CloseWhenDone(TCashBookLoaderBox& box, const char* picture)
    {
        WhenModalShows([&box, picture](QWidget*) {
            QTRY_VERIFY_WITH_TIMEOUT(box.btnCancel->isEnabled(), 60000);
            if (const char* folder = std::getenv("LEDRIX_SCREEN_PNG_DIR"))
                box.grab().save(QString::fromLocal8Bit(folder) + "/" + picture);
            QTest::mouseClick(box.btnCancel, Qt::LeftButton);
        });
    }
};

TEST_F(CashBookLoaderBoxTest, CashBookDataRunsByItselfOnceShownAndListsItsLog)
{
    WriteCashEntry(ReceivedPath(), 5, 11000);
    WriteCashEntry(CompanyPath(), 7, 5500);
    TCashBookLoaderBox box;
    box.ImportKind = 0;
    box.MergeMode = 1;
    box.SetReceiveDatabase(ReceivedPath());
    EXPECT_FALSE(box.btnOk->isVisible());
    CloseWhenDone(box, "cashbookloaderbox.png");

    EXPECT_EQ(1, box.exec());
    EXPECT_EQ(1, box.GetResult());
    EXPECT_EQ(QStringLiteral("現金出納帳データの取り込みを行いました。"), box.lblTitle1->text());
    ASSERT_EQ(2, box.ListView1->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("警告"), box.ListView1->topLevelItem(0)->text(0));
    EXPECT_EQ(QStringLiteral("情報"), box.ListView1->topLevelItem(1)->text(0));
    // The first row is selected, its message below the list.
    EXPECT_TRUE(box.RichEdit1->toPlainText().startsWith(QStringLiteral("本データと出納帳データの間で現金残高")));
    box.ListView1->setCurrentItem(box.ListView1->topLevelItem(1));
    EXPECT_EQ(QStringLiteral("取り込み処理が成功しました。"), box.RichEdit1->toPlainText());
    EXPECT_TRUE(box.btnOutput->isEnabled());
}

TEST_F(CashBookLoaderBoxTest, OfficeDataRunsWithoutTheWindowAndShowsItOnlyWhenItFails)
{
    TCashBookLoaderBox quiet;
    quiet.ImportKind = 1;
    quiet.MergeMode = 1;
    quiet.SetReceiveDatabase(ReceivedPath());
    quiet.RunWithoutWindow();
    EXPECT_EQ(1, quiet.GetResult());
    EXPECT_FALSE(quiet.isVisible());

    dbtest::ExecOn(ReceivedPath(), "UPDATE ACCDEF1 SET BUMON=2");
    TCashBookLoaderBox failing;
    failing.ImportKind = 1;
    failing.MergeMode = 1;
    failing.SetReceiveDatabase(ReceivedPath());
    CloseWhenDone(failing, "cashbookloaderbox-stopped.png");
    failing.RunWithoutWindow();
    EXPECT_EQ(-107, failing.GetResult());
    EXPECT_EQ(QStringLiteral("データの取り込みが中止されました。"), failing.lblTitle1->text());
    EXPECT_EQ(QStringLiteral("下記の情報より、中止された理由を確認して下さい。"), failing.lblTitle2->text());
}

}  // namespace
