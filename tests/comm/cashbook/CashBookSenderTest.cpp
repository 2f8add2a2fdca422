/*
 * Checks how TCashBookSender marks cash journal entries in a company database built by the
 * cash-book fixture. Entries are written with WriteCashEntry and then altered by SQL. Mark runs a
 * sender over them, and Links reads back the link fields of each entry's first debit line. The
 * second test detaches the data database before marking, so marking fails and its error handling
 * shows.
 */
#include "comm/cashbook/CashBookSender.h"

#include "comm/cashbook/CashBookFixture.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cashbooktest::CashBookTest;

class CashBookSenderTest : public CashBookTest {
protected:
    // RESERVE1,RESERVE2,LINKKEY,LINKKUB,LINKREC,LOCALFLG of the entry's
    // first line.
    std::string Links(std::int32_t rec)
    {
        // Nulls come back as 0 or empty, so a line that was never linked reads "0,0,,0,0,0". The
        // subquery finds the entry's SWKREC from any of its RECs, and the outer query picks that
        // entry's TAISHAKU=1 line.
        return Value(CompanyPath(),
                     "SELECT COALESCE(RESERVE1,0)||','||COALESCE(RESERVE2,0)||','||"
                     "COALESCE(LINKKEY,'')||','||LINKKUB||','||LINKREC||','||LOCALFLG FROM SIWAKE "
                     "WHERE TAISHAKU=1 AND SWKREC=(SELECT SWKREC FROM SIWAKE WHERE REC=" +
                         std::to_string(rec) + ")");
    }
    std::int32_t Mark(std::uint8_t afterSend, std::uint8_t mode)
    {
        // The sender works on the connected data database and the first system code of the loaded
        // accounting info. AfterSend and MarkMode must be set before MarkJournals, which reads
        // them.
        TCashBookSender sender(DM->IBDatabaseDAT, AccInf.SystemCodes[0]);
        sender.AfterSend = afterSend;
        sender.MarkMode = mode;
        sender.MarkJournals();
        return sender.GetResult();
    }
};

TEST_F(CashBookSenderTest, FullAndLinkMarkingSetTheLinkFieldsOfCashEntries)
{
    const std::int32_t live = WriteCashEntry(CompanyPath(), 5, 11000);
    const std::int32_t deleted = WriteCashEntry(CompanyPath(), 6, 2200);
    const std::int32_t linked = WriteCashEntry(CompanyPath(), 7, 3300);
    dbtest::ExecOn(CompanyPath(), std::vector<std::string>{
                                      "UPDATE SIWAKE SET DELFLG=1 WHERE REC=" + std::to_string(deleted),
                                      // a non-cash line asking for a take-over once
                                      "UPDATE SIWAKE SET KCODE='1202',LINKREC=3,LINKKEY='x',LINKKUB=10,RESERVE1=7 "
                                      "WHERE REC=" +
                                          std::to_string(linked)});

    // Full marking returns 1. The live cash entry gets its own REC in RESERVE1 and LINKKEY, with
    // LINKKUB 10. The deleted one gets only RESERVE1. The non-cash 1202 line loses its LINKREC 3,
    // LINKKEY 'x', LINKKUB 10 and RESERVE1 7, all back to zero or empty.
    EXPECT_EQ(1, Mark(0, 0));
    EXPECT_EQ(std::to_string(live) + ",0," + std::to_string(live) + ",10,0,0", Links(live));
    EXPECT_EQ(std::to_string(deleted) + ",0,,0,0,0", Links(deleted));
    EXPECT_EQ("0,0,,0,0,0", Links(linked));

    // Link marking: only live cash lines not linked yet; AfterSend forces it.
    dbtest::ExecOn(CompanyPath(),
                   "UPDATE SIWAKE SET LINKKUB=0,LINKKEY=NULL,RESERVE1=5 WHERE REC=" + std::to_string(live));
    const std::int32_t added = WriteCashEntry(CompanyPath(), 8, 4400);
    // With AfterSend 1, live and added are linked again with LINKKUB 10. RESERVE1 keeps 5 and 0,
    // so this pass does not rewrite it. The deleted entry is left as the full pass left it.
    EXPECT_EQ(1, Mark(1, 0));
    EXPECT_EQ("5,0," + std::to_string(live) + ",10,0,0", Links(live));
    EXPECT_EQ("0,0," + std::to_string(added) + ",10,0,0", Links(added));
    EXPECT_EQ(std::to_string(deleted) + ",0,,0,0,0", Links(deleted));
}

TEST_F(CashBookSenderTest, AFailedMarkingShowsItsErrorAndGivesMinus100)
{
    RecordingMessagePresenter messages;
    // With the database detached, MarkJournals fails; the recording presenter catches the one
    // error dialog instead of showing it.
    DM->IBDatabaseDAT.Detach();
    EXPECT_EQ(-100, Mark(0, 1));
    ASSERT_EQ(1u, messages.shown.size());
    // find returning 0 means the text starts with the fixed error heading, and the cause follows
    // it.
    EXPECT_EQ(0u, messages.shown[0].Text.find("出納帳データの送信処理中にエラーが発生しました。\r\r原因: "));
    EXPECT_EQ(TMsgDlgType::mtError, messages.shown[0].Type);
}

}  // namespace
