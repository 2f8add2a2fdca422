#pragma once
// The open company data of the communication tests (data/0001) and a
// received database beside it in the temp folder, made from the same
// company master: the two share one chart, one fiscal year and the cash
// account 1101. Journal lines go into either through the journal writer,
// so the period rows follow them as the program's own writes do.

#include "comm/support/CompanyDataFixture.h"

#include "comm/cashbook/DataFileReplacement.h"
#include "comm/cashbook/ImportFacts.h"
#include "comm/screens/OpenCompanyFacts.h"
#include "foundation/OpenCompanyData.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/journal/SiwakeWrite.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/MasterCache.h"
#include "support/CashEntryWithTax.h"
#include "support/DatabaseMasters.h"
#include "support/QueryRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cashbooktest {

inline constexpr Currency Yen(long long yen)
{
    return yen * CurrencyScale;
}

// A cash sale (credit 4101 with 10 % tax) or, with purchase, a cash
// purchase (debit 5102), written into the database at path; its REC.
inline std::int32_t WriteCashEntry(const std::string& path, int month, long long amount, bool purchase = false,
                                   const std::string& text = "現金取引")
{
    db::Database database;
    database.Attach(path, dbtest::User, dbtest::Password);
    db::Transaction transaction(database);
    TSiwakeWrite writer;
    writer.SetSiwakeTransaction(database, transaction);
    TSWKREC r = dbtest::CashEntryWithTax(writer, EncodeDate(month >= 4 ? 2025 : 2026, month, 10), amount, purchase);
    r.TEKTEXT = text;
    std::int32_t code = 0;
    std::string message;
    writer.OwnTransaction = 1;
    EXPECT_TRUE(writer.TestSiwake(r, code, message)) << code << " " << message;
    writer.OwnTransaction = 1;
    return writer.PutSiwake(r);
}

class CashBookTest : public commtest::CompanyDataTest {
protected:
    void SetUp() override
    {
        CompanyDataTest::SetUp();
        SystemDef.FacilityCode = " ";
        SystemDef.PCName = "PC1";
        std::filesystem::create_directories(folder_ / "temp");
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), ReceivedPath());
        ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
        ASSERT_TRUE(fnGetAccInfo());
        ASSERT_EQ("1101", AccInf.SystemCodes[0]);
    }

    std::string CompanyPath() const { return (Data() / "qhacc.fdb").string(); }
    // The open company data and its operator as the import window hands
    // them in, read now.
    static TCashBookImportFacts ImportFacts() { return comm::OpenCompanyImportFacts(); }
    // The data file's operations on this computer.
    static TDataFileOperations ServerFiles()
    {
        return TDataFileOperations::OnServer(DM->ServerFileOperations, db::ConnectionMode::StandAlone,
                                             SystemDef.TempDir);
    }
    std::string ReceivedPath() const { return (folder_ / "temp" / "qhacc.fdb").string(); }

    std::int32_t WriteCashEntry(const std::string& path, int month, long long amount, bool purchase = false,
                                const std::string& text = "現金取引")
    {
        return cashbooktest::WriteCashEntry(path, month, amount, purchase, text);
    }

    // The one value of a query on a connection of its own.
    static std::string Value(const std::string& path, const std::string& sql)
    {
        return dbtest::QueryRows(path, sql).at(0);
    }

    // What a test compares to see that a database did not change: the
    // journal lines with their links, the sub-accounts, the settings row
    // and the period totals of the cash account.
    static std::vector<std::string> Contents(const std::string& path)
    {
        std::vector<std::string> all;
        for (const char* sql :
             {"SELECT REC,SWKREC,DELFLG,KCODE,R_KCODE,KINGAKU,RESERVE1,RESERVE2,LINKKEY,LINKKUB,LOCALFLG FROM SIWAKE "
              "ORDER BY REC",
              "SELECT KCODE,HCODE,HNAME FROM HOJOMST ORDER BY KCODE,HCODE",
              "SELECT ENTTEXT,PASWORD,WEB_HOLDER,HOJO_INS_MODE FROM ACCDEF1", "SELECT COUNT(*) FROM KAMOKU_SZ",
              "SELECT SUM(KAR_NUK),SUM(KAS_NUK) FROM KAMOKU_MS WHERE KCODE='1101'"})
            for (const std::string& row : dbtest::QueryRows(path, sql))
                all.push_back(row);
        return all;
    }
};

}  // namespace cashbooktest
