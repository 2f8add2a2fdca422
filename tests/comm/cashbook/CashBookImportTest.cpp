#include "comm/cashbook/CashBookImport.h"

#include "comm/cashbook/CashBookFixture.h"
#include "comm/screens/DataModuleCompanyConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

using cashbooktest::CashBookTest;
using dbtest::ExecOn;

constexpr TImportKind CashBookData = TImportKind::CashBookData;
constexpr TImportKind OfficeData = TImportKind::OfficeData;
constexpr TMergeMode Merge = TMergeMode::Merge;
constexpr TMergeMode Replace = TMergeMode::Replace;

class CashBookImportTest : public CashBookTest {
protected:
    // Runs an import of the received database; the log's messages in order.
    std::vector<std::string> Import(TImportKind kind, TMergeMode mode, TCashBookImport* import = nullptr)
    {
        TCashBookImport own(company_);
        TCashBookImport& run = import != nullptr ? *import : own;
        run.ImportKind = kind;
        run.MergeMode = mode;
        run.Facts = ImportFacts();
        if (taxMode_)
            run.Facts.TaxDefuh = *taxMode_;
        if (!run.FileOperations.Move)
            run.FileOperations = ServerFiles();
        if (run.WorkFolder.empty())
            run.WorkFolder = SystemDef.WinTempDir;
        run.SetReceiveDatabase(ReceivedPath());
        run.Run();
        result_ = run.GetResult();
        companyChanged_ = run.CompanyChanged();
        std::vector<std::string> messages;
        for (const TZorvathSyoriInfo& item : run.Log().Items())
            messages.push_back(std::to_string(item.Code) + " " + item.Message);
        return messages;
    }

    // The cash account's period totals of the company data against the
    // sums of its live journal lines, computed from the lines themselves.
    void ExpectTotalsMatchJournals()
    {
        const std::string totals =
            Value(CompanyPath(),
                  "SELECT COALESCE(SUM(KAR_NUK),0)||'/'||COALESCE(SUM(KAS_NUK),0) FROM KAMOKU_MS "
                  "WHERE KCODE='1101'");
        const std::string lines = Value(
            CompanyPath(),
            "SELECT COALESCE((SELECT SUM(NUK) FROM SIWAKE WHERE DELFLG=0 AND TAISHAKU=1 AND KCODE='1101'),0)||'/'||"
            "COALESCE((SELECT SUM(R_NUK) FROM SIWAKE WHERE DELFLG=0 AND TAISHAKU=1 AND R_KCODE='1101'),0) "
            "FROM RDB$DATABASE");
        EXPECT_EQ(lines, totals);
    }

    TDataModuleCompanyConnection company_;
    // The open data's tax mode as the import is told it, when not its own.
    std::optional<std::int32_t> taxMode_;
    std::int32_t result_ = 0;
    bool companyChanged_ = false;
};

TEST_F(CashBookImportTest, CashBookDataIsMergedWithItsLinksAndTheTotalsFollowTheJournals)
{
    const std::int32_t sale = WriteCashEntry(ReceivedPath(), 5, 11000);
    const std::int32_t purchase = WriteCashEntry(ReceivedPath(), 6, 3300, true, "");
    WriteCashEntry(CompanyPath(), 7, 5500);  // entered here, not sent
    // The balances differ by the line entered here: the comparison warns.
    const auto messages = Import(CashBookData, Merge);

    ASSERT_EQ(2u, messages.size()) << messages.at(0);
    EXPECT_EQ(0u, messages[0].find("201 本データと出納帳データの間で現金残高の違いが発生しました。"));
    EXPECT_EQ("1 取り込み処理が成功しました。", messages[1]);
    EXPECT_EQ(1, result_);

    const auto merged = dbtest::QueryRows(CompanyPath(),
                                          "SELECT RESERVE1,RESERVE2,LOCALFLG,KINGAKU,TEKTEXT FROM SIWAKE "
                                          "WHERE RESERVE1>0 AND TAISHAKU=1 ORDER BY RESERVE1");
    ASSERT_EQ(2u, merged.size());
    EXPECT_EQ(std::to_string(sale) + ",0,10,11000,現金取引", merged[0]);
    EXPECT_EQ(std::to_string(purchase) + ",0,10,3300,", merged[1]);
    ExpectTotalsMatchJournals();
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());
}

TEST_F(CashBookImportTest, ARepeatedImportTakesOverOnlyNewerRevisionsAndDeletions)
{
    const std::int32_t sale = WriteCashEntry(ReceivedPath(), 5, 11000);
    const std::int32_t other = WriteCashEntry(ReceivedPath(), 6, 2200);
    Import(CashBookData, Merge);
    ASSERT_EQ(1, result_);

    // The same lines again without a new revision: nothing changes.
    const auto before = Contents(CompanyPath());
    auto messages = Import(CashBookData, Merge);
    EXPECT_EQ((std::vector<std::string>{"1 取り込み処理が成功しました。"}), messages);
    EXPECT_EQ(before, Contents(CompanyPath()));

    // Revision 1 of the sale with another amount, and the other deleted.
    ExecOn(ReceivedPath(), {"UPDATE SIWAKE SET KINGAKU=16500,NUK=CASE WHEN KCODE='1101' THEN 16500 ELSE 15000 END,"
                            "R_NUK=CASE WHEN R_KCODE='1101' THEN 16500 ELSE 15000 END,LINKREC=1 WHERE REC=" +
                                std::to_string(sale),
                            "UPDATE SIWAKE SET DELFLG=1 WHERE REC=" + std::to_string(other)});
    messages = Import(CashBookData, Merge);
    EXPECT_EQ(1, result_);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_NE(std::string::npos, messages[0].find("金額:16,500) 受信データの訂正仕訳が優先されました。"))
        << messages[0];
    EXPECT_EQ(0u, messages[1].find("12 (仕訳番号:")) << messages[1];
    EXPECT_NE(std::string::npos, messages[1].find("受信データの削除仕訳が優先されました。"));
    EXPECT_EQ("16500", Value(CompanyPath(), "SELECT KINGAKU FROM SIWAKE WHERE DELFLG=0 AND TAISHAKU=1 AND RESERVE1=" +
                                                std::to_string(sale)));
    EXPECT_EQ("1", Value(CompanyPath(), "SELECT MIN(DELFLG) FROM SIWAKE WHERE RESERVE1=" + std::to_string(other)));
    ExpectTotalsMatchJournals();
}

// Whether a received line takes over the local entry it matches: by the
// revision last taken over here (RESERVE2) against the received one
// (LINKREC), unless the local entry never took any or the line was made
// there.
TEST_F(CashBookImportTest, TheTakeOverOfAMatchedEntryFollowsTheRevisions)
{
    struct Case {
        const char* name;
        bool fromHere;            // the received line came from this data
        std::int32_t localTaken;  // RESERVE1 of the local entry: 0 never taken over
        std::int32_t localRevision;
        std::int32_t revision;  // LINKREC of the received line
        bool takesOver;
    };
    const Case cases[] = {
        {"from here, never taken, a revision", true, 0, 5, 1, true},
        {"from here, never taken, no revision", true, 0, 0, 0, false},
        {"from here, a newer revision", true, 777, 1, 2, true},
        {"from here, the revision taken already", true, 777, 2, 2, false},
        {"from here, no revision", true, 777, 0, 0, false},
        {"made there, taken before, a revision", false, -1, 5, 1, true},
    };
    // Each case its own pair of entries, told apart by their amounts.
    long long amount = 1000;
    std::vector<long long> received;
    for (const Case& c : cases) {
        const long long localAmount = amount += 100;
        const long long receivedAmount = amount += 100;
        received.push_back(receivedAmount);
        const std::int32_t local = WriteCashEntry(CompanyPath(), 5, localAmount);
        const std::int32_t there = WriteCashEntry(ReceivedPath(), 5, receivedAmount);
        const std::string localEntry = "SWKREC=(SELECT SWKREC FROM SIWAKE WHERE REC=" + std::to_string(local) + ")";
        const std::string thereEntry = "SWKREC=(SELECT SWKREC FROM SIWAKE WHERE REC=" + std::to_string(there) + ")";
        const std::int32_t taken = c.localTaken < 0 ? there : c.localTaken;
        ExecOn(CompanyPath(), {"UPDATE SIWAKE SET RESERVE1=" + std::to_string(taken) +
                               ",RESERVE2=" + std::to_string(c.localRevision) + " WHERE " + localEntry});
        ExecOn(ReceivedPath(), {"UPDATE SIWAKE SET RESERVE1=" + std::to_string(c.fromHere ? local : 0) +
                                ",LINKREC=" + std::to_string(c.revision) + " WHERE " + thereEntry});
    }
    const auto messages = Import(CashBookData, Merge);
    ASSERT_GE(result_, 0) << (messages.empty() ? "" : messages[0]);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].takesOver ? "1" : "0",
                  Value(CompanyPath(), "SELECT COUNT(*) FROM SIWAKE WHERE DELFLG=0 AND TAISHAKU=1 AND KINGAKU=" +
                                           std::to_string(received[i])))
            << cases[i].name;
}

// A failure at any step rolls back the work of every step before it, on
// both databases.
TEST_F(CashBookImportTest, AFailureAtAnyStepLeavesBothDatabasesAsTheyWere)
{
    struct Case {
        const char* name;
        TImportKind kind;
        TMergeMode mode;
        std::vector<std::string> received;  // changes that make the step fail
        std::int32_t taxMode;               // of the open data
        const char* firstError;
    };
    const std::vector<Case> cases = {
        {"account structure",
         CashBookData,
         Merge,
         {"UPDATE ACCDEF1 SET SITEN=1", "UPDATE KAMOKUMST SET GROUPM0='9999' WHERE KCODE='4101'"},
         0,
         "-106 (使用データ:本・支店管理を行わない ≠ 受信データ:本・支店管理を行う)"},
        // The sub-accounts and the first journal are written before the
        // line the writer refuses (a date beyond the fiscal year).
        {"refused journal",
         CashBookData,
         Merge,
         {"UPDATE SIWAKE SET HIZUKE='2030-01-10' WHERE KINGAKU=2200"},
         0,
         "-111 (仕訳番号:-  日付:2030/01/10"},
        // Lines that fit no class of the merge are refused, not passed over.
        {"debit/credit code 3",
         CashBookData,
         Merge,
         {"UPDATE SIWAKE SET TAISHAKU=3 WHERE KINGAKU=2200 AND TAISHAKU=2"},
         0,
         "-111 (仕訳番号:-  日付:"},
        {"deletion flag 2",
         CashBookData,
         Merge,
         {"UPDATE SIWAKE SET DELFLG=2 WHERE KINGAKU=2200"},
         0,
         ")または削除区分(2)が正しくない仕訳です。"},
        {"balance comparison", CashBookData, Merge, {}, 2, "-100 「科目残高の比較」に失敗しました。 原因: "},
        {"replace finishing",
         OfficeData,
         Replace,
         {"INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (1, ' ')", "CREATE EXCEPTION KEEP_ROWS 'kept'",
          "CREATE TRIGGER KEEP_OPDEFSISETU FOR OPDEFSISETU BEFORE DELETE AS BEGIN EXCEPTION KEEP_ROWS; END"},
         0,
         "-100 取り込み後処理に失敗しました。 原因: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), ReceivedPath());
        WriteCashEntry(ReceivedPath(), 5, 11000);
        WriteCashEntry(ReceivedPath(), 6, 2200);
        ExecOn(ReceivedPath(), "INSERT INTO HOJOMST (KCODE, HCODE, HNAME, BPFLG) VALUES ('1202', '09', '得意先Z', 0)");
        for (const std::string& change : c.received)
            ExecOn(ReceivedPath(), change);
        ExecOn(CompanyPath(), "UPDATE ACCDEF1 SET ENTTEXT='本社データ'");
        const auto company = Contents(CompanyPath());
        const auto received = Contents(ReceivedPath());

        TCashBookImport import(company_);
        taxMode_ = c.taxMode;
        const auto messages = Import(c.kind, c.mode, &import);

        EXPECT_LT(result_, 0);
        std::string errors;
        for (const std::string& m : messages)
            errors += m + "\n";
        EXPECT_NE(std::string::npos, errors.find(c.firstError)) << errors;
        EXPECT_EQ(company, Contents(CompanyPath()));
        EXPECT_EQ(received, Contents(ReceivedPath()));
        EXPECT_TRUE(fs::exists(CompanyPath()));
        EXPECT_FALSE(fs::exists(Data() / "qhacc.f00"));
    }
}

TEST_F(CashBookImportTest, ReplaceModeMakesTheReceivedDataTheCompanyDataWithThisDataListName)
{
    ExecOn(CompanyPath(), "UPDATE ACCDEF1 SET ENTTEXT='本社データ',DATALOCK=1");
    ExecOn(ReceivedPath(),
           std::vector<std::string>{"UPDATE ACCDEF1 SET SHOUGOU='事務所送信',PASWORD='ABC',WEB_HOLDER='123456789012'",
                                    "INSERT INTO OPINF (JOBNAME, OPCODE) VALUES ('仕訳入力', 1)"});
    const std::int32_t sent = WriteCashEntry(ReceivedPath(), 5, 11000);

    const auto messages = Import(OfficeData, Replace);
    EXPECT_EQ((std::vector<std::string>{"1 取り込み処理が成功しました。"}), messages) << messages.at(0);
    EXPECT_EQ(1, result_);
    EXPECT_FALSE(fs::exists(Data() / "qhacc.f00"));
    EXPECT_EQ("事務所送信,本社データ,1,,",
              Value(CompanyPath(), "SELECT SHOUGOU,ENTTEXT,DATALOCK,PASWORD,WEB_HOLDER FROM ACCDEF1"));
    EXPECT_EQ("0", Value(CompanyPath(), "SELECT COUNT(*) FROM OPINF"));
    EXPECT_EQ("1",
              Value(CompanyPath(), "SELECT COUNT(*) FROM SIWAKE WHERE TAISHAKU=1 AND REC=" + std::to_string(sent)));
    // The data module has the new data open; its information is the
    // caller's to read again.
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());
    EXPECT_TRUE(companyChanged_);
}

// The replacement carries this installation's dictionaries into the received
// data through the dictionary transfer file; a refused entry rolls back the
// whole run on both databases.
TEST_F(CashBookImportTest, ReplaceModeCarriesTheDictionariesOrLeavesBothDatabasesAsTheyWere)
{
    ExecOn(CompanyPath(),
           std::vector<std::string>{
               "INSERT INTO TEKDICTI(CREC,SCODE,SORTCODE,TEXT,MOVEMENT) VALUES(11,'',1,'売上',0)",
               "INSERT INTO TEKDIC(TEKCODE,CREC,KANA,TEXT,SCODE,KAR_KCODE,KAR_TAXCODE,KAS_KCODE,KAS_TAXCODE) "
               "VALUES(0,11,'ｳﾘｱｹﾞ','商品売上','','1101',910,'4101',130)",
               "UPDATE TORDICTI SET TEXT='得意先' WHERE SORTCODE=1",
               "INSERT INTO TORDIC(TEKCODE,CREC,KANA,TEXT,TEKTEXT,SCODE,KAR_TAXCODE,KAS_TAXCODE) "
               "SELECT 0,CREC,'ｱｵｿﾞﾗ','青空商店','卸し','',910,910 FROM TORDICTI WHERE SORTCODE=1"});
    const fs::path work = Data() / "work";
    fs::create_directories(work);

    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "an entry refused" : "carried");
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), ReceivedPath());
        // Reading a dictionary renames the classifications the data has.
        ExecOn(ReceivedPath(), "INSERT INTO TEKDICTI(CREC,SCODE,SORTCODE,TEXT,MOVEMENT) VALUES(31,'',1,'旧分類',0)");
        if (refused)
            ExecOn(ReceivedPath(),
                   std::vector<std::string>{
                       "CREATE EXCEPTION NO_ENTRY 'refused'",
                       "CREATE TRIGGER NO_TORDIC FOR TORDIC BEFORE INSERT AS BEGIN EXCEPTION NO_ENTRY; END"});
        const auto company = Contents(CompanyPath());
        const auto received = Contents(ReceivedPath());
        TCashBookImport import(company_);
        import.WorkFolder = work.string();

        const auto messages = Import(OfficeData, Replace, &import);
        EXPECT_TRUE(fs::exists(work / "qhzjisyo.txt"));
        if (refused) {
            EXPECT_EQ(-100, result_);
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(0u, messages[0].find("-100 「摘要・取引先辞書の移行(インポート)」に失敗しました。 原因: "))
                << messages[0];
            EXPECT_EQ(company, Contents(CompanyPath()));
            EXPECT_EQ(received, Contents(ReceivedPath()));
        } else {
            EXPECT_EQ((std::vector<std::string>{"1 取り込み処理が成功しました。"}), messages) << messages.at(0);
            EXPECT_EQ("売上,ｳﾘｱｹﾞ,商品売上,1101,4101",
                      Value(CompanyPath(),
                            "SELECT H.TEXT,T.KANA,T.TEXT,T.KAR_KCODE,T.KAS_KCODE FROM TEKDIC T "
                            "JOIN TEKDICTI H ON H.CREC=T.CREC"));
            EXPECT_EQ("得意先,青空商店,卸し", Value(CompanyPath(),
                                                    "SELECT H.TEXT,T.TEXT,T.TEKTEXT FROM TORDIC T "
                                                    "JOIN TORDICTI H ON H.CREC=T.CREC"));
        }
    }
}

// Data kept without tax compares the cash balances net of the bulk tax
// exclusion; balances that agree give no warning.
TEST_F(CashBookImportTest, TaxExcludedDataComparesItsCashBalances)
{
    taxMode_ = 1;
    WriteCashEntry(ReceivedPath(), 5, 11000);
    const auto messages = Import(CashBookData, Merge);

    EXPECT_EQ((std::vector<std::string>{"1 取り込み処理が成功しました。"}), messages) << messages.at(0);
    EXPECT_EQ(1, result_);
    ExpectTotalsMatchJournals();
}

// The replacement never deletes the only copy of the company data that is
// left: when the received file cannot be copied and the original cannot be
// moved back either, the keep copy stays and the log says where it is.
TEST_F(CashBookImportTest, AFailedReplacementKeepsTheOnlyCopyOfTheCompanyData)
{
    for (bool moveBackFails : {false, true}) {
        SCOPED_TRACE(moveBackFails ? "move back fails" : "move back works");
        ExecOn(CompanyPath(), "UPDATE ACCDEF1 SET SHOUGOU='元のデータ'");
        TCashBookImport import(company_);
        const TDataFileOperations real = ServerFiles();
        import.FileOperations = real;
        int moves = 0;
        import.FileOperations.Copy = [](const std::string&, const std::string&) { return false;
    };
    import.FileOperations.Move = [&](const std::string& from, const std::string& to) {
        return (++moves == 2 && moveBackFails) ? false : real.Move(from, to);
};

const auto messages = Import(OfficeData, Replace, &import);
EXPECT_EQ(-100, result_);
ASSERT_GE(messages.size(), 2u) << messages.at(0);
EXPECT_EQ("1 取り込み処理が成功しました。", messages[0]);
EXPECT_EQ("-100 受信データの移行処理後のコピーに失敗しました。", messages[1]);
const fs::path keep = Data() / "qhacc.f00";
if (moveBackFails) {
    ASSERT_TRUE(fs::exists(keep));
    EXPECT_EQ("元のデータ", Value(keep.string(), "SELECT SHOUGOU FROM ACCDEF1"));
    ASSERT_EQ(3u, messages.size());
    EXPECT_NE(std::string::npos, messages[2].find(keep.string()));
    fs::rename(keep, CompanyPath());
} else {
    EXPECT_FALSE(fs::exists(keep));
    EXPECT_EQ(2u, messages.size());
}
EXPECT_EQ("元のデータ", Value(CompanyPath(), "SELECT SHOUGOU FROM ACCDEF1"));
}  // namespace
}

TEST_F(CashBookImportTest, RunsThatCannotStartLeaveTheirReason)
{
    // Cash-book data cannot replace the company data: nothing runs.
    EXPECT_TRUE(Import(CashBookData, Replace).empty());
    EXPECT_EQ(0, result_);

    fs::remove(ReceivedPath());
    EXPECT_EQ((std::vector<std::string>{"-100 会計データの接続に失敗しました。"}), Import(OfficeData, Merge));
    EXPECT_EQ(-100, result_);
    EXPECT_FALSE(companyChanged_);
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());
}

}  // namespace
