/*
 * Tests ReadFormSize and WriteFormSize on the FORMRSIZE table of a copied system database,
 * attached as DM's system connection. A first read stores the caller's height and width as both
 * the current and the default size. Writes change only a row that already exists, and a caller's
 * open transaction is joined and left running. Rows reads the table over a separate connection, so
 * uncommitted changes stay invisible to it.
 */
#include "foundation/stores/FormSizeStore.h"

#include "foundation/OpenCompanyData.h"
#include "foundation/data/DataModule.h"

#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/QueryRows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A copy of the system database as the updates leave it, attached as the
// data module's system connection.
class FormSizeStoreTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        path_ = DbPath("qhaccdef.fdb");
        dbtest::CopyMasterFile(dbtest::SystemMasterFile(), path_);
        DM = std::make_unique<TDM>();
        DM->IBDatabaseDEF.Attach(path_, dbtest::User, dbtest::Password);
    }
    void TearDown() override { DM.reset(); }

    std::vector<std::string> Rows()
    {
        // Each row is joined into one comma-separated line and sorted by OPCODE and FMNAME, so the
        // comparisons do not depend on row order.
        return dbtest::QueryRows(path_,
                                 "SELECT OPCODE,FMNAME,FMTOP,FMLEFT,FMHEIGHT,FMWIDTH,DEFHEIGHT,DEFWIDTH FROM FORMRSIZE "
                                 "ORDER BY OPCODE,FMNAME");
    }

    std::string path_;
};

TEST_F(FormSizeStoreTest, FirstReadStoresTheDefaultsAndWritesKeepThem)
{
    // There is no row yet, so Top and Left come back 0 and the offered 648 × 1012 is stored in
    // both the FM and DEF columns.
    const TFormSize first = ReadFormSize("TfrmSiwake", 100001, 648, 1012);
    EXPECT_EQ(first.Top, 0);
    EXPECT_EQ(first.Left, 0);
    EXPECT_EQ(first.Height, 648);
    EXPECT_EQ(first.Width, 1012);
    EXPECT_EQ(Rows(), std::vector<std::string>{"100001,TfrmSiwake,0,0,648,1012,648,1012"});

    // The fields are Top, Left, Height and Width; DEFHEIGHT and DEFWIDTH keep 648 and 1012.
    WriteFormSize("TfrmSiwake", 100001, TFormSize{40, 30, 500, 700});
    // Another operator's row and a form without a row stay as they are.
    WriteFormSize("TfrmSiwake", 100002, TFormSize{1, 2, 3, 4});
    EXPECT_EQ(Rows(), std::vector<std::string>{"100001,TfrmSiwake,40,30,500,700,648,1012"});

    // A stored row wins over the defaults the caller offers.
    const TFormSize again = ReadFormSize("TfrmSiwake", 100001, 1, 1);
    EXPECT_EQ(again.Top, 40);
    EXPECT_EQ(again.Left, 30);
    EXPECT_EQ(again.Height, 500);
    EXPECT_EQ(again.Width, 700);
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_FALSE(DM->IBTransactionDEF.InTransaction());
}

TEST_F(FormSizeStoreTest, CallersTransactionIsJoinedAndLeftRunning)
{
    DM->IBTransactionDEF.Start();
    ReadFormSize("TfrmSiwake", 100001, 648, 1012);
    EXPECT_TRUE(DM->IBTransactionDEF.InTransaction());
    // The insert is still uncommitted inside the caller's transaction, so the separate connection
    // sees no row yet.
    EXPECT_TRUE(Rows().empty()) << "not committed before the caller commits";
    DM->IBTransactionDEF.Commit();
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(FormSizeStoreTest, FailuresPropagateAndRollBack)
{
    // Detached first so the table can be dropped over another connection, then attached again.
    DM->IBDatabaseDEF.Detach();
    dbtest::ExecOn(path_, "DROP TABLE FORMRSIZE");
    DM->IBDatabaseDEF.Attach(path_, dbtest::User, dbtest::Password);
    EXPECT_THROW(ReadFormSize("TfrmSiwake", 100001, 648, 1012), db::FbError);
    EXPECT_THROW(WriteFormSize("TfrmSiwake", 100001, TFormSize{}), db::FbError);
    // After both failures no transaction is left running.
    EXPECT_FALSE(DM->IBTransactionDEF.InTransaction());

    DM.reset();
    // With no data module, both calls throw runtime_error instead of a database error.
    EXPECT_THROW(ReadFormSize("TfrmSiwake", 100001, 648, 1012), std::runtime_error);
    EXPECT_THROW(WriteFormSize("TfrmSiwake", 100001, TFormSize{}), std::runtime_error);
}

}  // namespace
