/*
 * Checks PutProcessHistory against a copy of the company database. With a mode argument of 0 it
 * records that an operator code opened a job on a PC, and a later open of the same code and job
 * replaces that record. With 1 it deletes the record. Each call runs through the fixture's own
 * transaction and must leave it inactive, whether the call succeeds or throws.
 */
#include "foundation/stores/ProcessHistoryStore.h"

#include "foundation/OpenCompanyData.h"
#include "foundation/data/DataModule.h"

#include "platform/DateTime.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "platform/db/Transaction.h"
#include "support/DatabaseMasters.h"
#include "support/QueryRows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A copy of company data as the updates leave it, attached as the data
// module's company connection, with the transaction a screen keeps for its
// history.
class ProcessHistoryStoreTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        // The test works on a copy, so its writes to OPINF never reach the master file.
        path_ = DbPath("qhacc.fdb");
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), path_);
        DM = std::make_unique<TDM>();
        DM->IBDatabaseDAT.Attach(path_, dbtest::User, dbtest::Password);
        history_ = std::make_unique<db::Transaction>(DM->IBDatabaseDAT);
    }
    void TearDown() override
    {
        // The transaction was built on DM->IBDatabaseDAT, so it is released before the data module
        // that owns that connection.
        history_.reset();
        DM.reset();
    }

    std::vector<std::string> Rows()
    {
        // Casting OPENTIME to VARCHAR(24) gives text such as 2024-04-01 09:30:00.0000. Ordering by
        // OPCODE then JOBNAME keeps the expected lists in a fixed order.
        return dbtest::QueryRows(path_,
                                 "SELECT OPCODE,JOBNAME,PCNAME,CAST(OPENTIME AS VARCHAR(24)) FROM OPINF "
                                 "ORDER BY OPCODE,JOBNAME");
    }

    std::string path_;
    std::unique_ptr<db::Transaction> history_;
};

TEST_F(ProcessHistoryStoreTest, OpeningRecordsTheScreenAndClosingEndsTheRecord)
{
    const TDateTime opened = EncodeDate(2024, 4, 1) + EncodeTime(9, 30, 0, 0);
    // Two operator codes with the same job and time give two rows, because a record belongs to a
    // code and a job.
    PutProcessHistory(*history_, 100001, "仕訳入力", "PC-KEIRI01", 0, opened);
    PutProcessHistory(*history_, 100002, "仕訳入力", "PC-KEIRI02", 0, opened);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"100001,仕訳入力,PC-KEIRI01,2024-04-01 09:30:00.0000",
                                                "100002,仕訳入力,PC-KEIRI02,2024-04-01 09:30:00.0000"}));
    // A successful call ends its work on the transaction it was given.
    EXPECT_FALSE(history_->InTransaction());

    // Opening again replaces the operator's record of the job.
    PutProcessHistory(*history_, 100001, "仕訳入力", "PC-KEIRI03", 0, opened);
    // The PC name changed, yet the count stays at two, because the earlier record is found by code
    // and job alone.
    EXPECT_EQ(Rows().size(), 2u);

    // Mode 1 deletes code 100001's record of the job and leaves the other operator's row.
    PutProcessHistory(*history_, 100001, "仕訳入力", "PC-KEIRI03", 1, opened);
    EXPECT_EQ(Rows(), std::vector<std::string>{"100002,仕訳入力,PC-KEIRI02,2024-04-01 09:30:00.0000"});
}

TEST_F(ProcessHistoryStoreTest, LongNamesAreCutToTheirColumns)
{
    // 24 double-byte characters are 48 bytes: the job keeps 20 of them.
    const std::string job = "あいうえおかきくけこさしすせそたちつてとなにぬね";
    // Seventy bytes, against a PC column that keeps 64.
    const std::string pc(70, 'P');
    PutProcessHistory(*history_, 100001, job, pc, 0, EncodeDate(2024, 4, 1) + EncodeTime(9, 30, 0, 0));
    EXPECT_EQ(Rows(), std::vector<std::string>{"100001,あいうえおかきくけこさしすせそたちつてと," +
                                               std::string(64, 'P') + ",2024-04-01 09:30:00.0000"});
    // The close finds the record under the same cut name.
    PutProcessHistory(*history_, 100001, job, pc, 1, EncodeDate(2024, 4, 1) + EncodeTime(9, 30, 0, 0));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(ProcessHistoryStoreTest, FailuresPropagateAndRollBack)
{
    // The transaction and connection are let go before the procedure is dropped, then rebuilt on
    // the changed schema.
    history_.reset();
    DM->IBDatabaseDAT.Detach();
    dbtest::ExecOn(path_, "DROP PROCEDURE OPINF_DELETE");
    DM->IBDatabaseDAT.Attach(path_, dbtest::User, dbtest::Password);
    history_ = std::make_unique<db::Transaction>(DM->IBDatabaseDAT);
    // Without OPINF_DELETE an open fails, so opening depends on that procedure. The FbError
    // reaches the caller and no row is left behind.
    EXPECT_THROW(PutProcessHistory(*history_, 100001, "仕訳入力", "PC", 0, Now()), db::FbError);
    EXPECT_FALSE(history_->InTransaction());
    EXPECT_TRUE(Rows().empty());

    history_.reset();
    DM.reset();
    // This database is never attached. A call through a transaction on it throws
    // std::runtime_error rather than a database error.
    db::Database none;
    db::Transaction orphan(none);
    EXPECT_THROW(PutProcessHistory(orphan, 100001, "仕訳入力", "PC", 0, Now()), std::runtime_error);
}

}  // namespace
