/*
 * Tests TSiwakeWrite, which checks, writes, reads, changes, deletes and restores journal entries
 * in a Firebird company database. Each test starts from a copied 15.0.0 company master with a
 * second facility, two sub-accounts of 1202 and a department of 6110, opened as the data module's
 * company data, with the writer bound to the data module's database and transaction. TestSiwake
 * validates an entry and fills its derived fields, PutSiwake writes it; every call is preceded by
 * OwnTransaction = 1, and the lock test expects it back at 0 afterwards. SiwakeTotalsTest keeps
 * its own copy of the live entries and compares sums over them with the balance and tax rows the
 * database keeps.
 */
#include "foundation/journal/SiwakeWrite.h"

#include "calctables/TaxRates.h"
#include "foundation/OpenCompanyData.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FbError.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/CashEntryWithTax.h"
#include "support/DatabaseMasters.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Yen(n) is n whole yen in Currency's scaled units, so Yen(8) is 8 * CurrencyScale.
constexpr Currency Yen(long long yen)
{
    return yen * CurrencyScale;
}

TDateTime Day(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// Company data at 15.0.0 (fiscal year 2025/04/01 - 2026/03/31, facility
// " ") with a second facility "01", sub-accounts "01" and "02" of 1202 and a
// department row of 6110, opened as the data module's company database.
class SiwakeWriteTest : public dbtest::FirebirdTest {
protected:
    // The database is edited on a connection of its own before it is opened as company data, and
    // fnGetAccInfo must succeed before the writer is bound to the data module's database and
    // transaction.
    void SetUp() override
    {
        FirebirdTest::SetUp();
        SystemDef.LogDir = DbPath("log");
        fs::create_directories(SystemDef.LogDir);
        SystemDef.OPCODE = 100020;
        SystemDef.JOBLEVEL = 1;
        SystemDef.JIMUSHO = 0;
        SystemDef.PCName = "PC1";
        AppTerminating = false;
        path_ = DbPath("qhacc.fdb");
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile("15.0.0"), path_);
        // BUMON = 2 is the department setting the tax sums below are keyed for; the inserts add
        // the facility, sub-account and department masters.
        std::vector<std::string> setUp = {"UPDATE ACCDEF1 SET BUMON = 2",
                                          "INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('01', '第一施設')",
                                          "INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1202', '01', '得意先A')",
                                          "INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1202', '02', '得意先B')",
                                          "INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('10', '営業部')"};
        // Two facilities times three keys make six KAMOKU_SZ statements: 1202 with each
        // sub-account and 6110 with department 10; UPDATE OR INSERT ... MATCHING keeps a row the
        // copied master already has from failing the setup.
        for (const char* facility : {" ", "01"})
            for (const char* key : {"'1202', '01', ' '", "'1202', '02', ' '", "'6110', ' ', '10'"})
                setUp.push_back(std::string("UPDATE OR INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('") +
                                facility + "', " + key + ") MATCHING (SCODE, KCODE, HCODE, BCODE)");
        dbtest::ExecOn(path_, setUp);
        dbtest::OpenAsCompanyData(path_);
        ASSERT_TRUE(fnGetAccInfo());
        writer_.SetSiwakeTransaction(DM->IBDatabaseDAT, DM->IBTransactionDAT);
        // No pause between lock retries, so they run at once; the lock test replaces this with its
        // own.
        writer_.LockRetryPause = [](int) {};
    }
    // The data module goes first, then AccInf is put back, since many refusal and edge cases
    // change it, and the tax rate list is emptied.
    void TearDown() override
    {
        DM.reset();
        AccInf = savedInfo_;
        ClearZeiRituList();
    }

    void Exec(const std::string& sql) { dbtest::ExecOn(path_, sql); }
    // The rows of a query on a connection of its own, columns as text.
    std::vector<std::vector<std::string>> Rows(const std::string& sql)
    {
        // Opens its own attachment and transaction, apart from the data module's, and returns
        // every column through AsString.
        db::Database database;
        database.Attach(path_, dbtest::User, dbtest::Password);
        db::Transaction transaction(database);
        transaction.Start();
        db::Query query(database, transaction, sql);
        std::vector<std::vector<std::string>> rows;
        for (query.Open(); !query.Eof(); query.Next()) {
            std::vector<std::string> row;
            for (std::size_t i = 0; i < query.FieldCount(); ++i)
                row.push_back(query.FieldByIndex(i).AsString());
            rows.push_back(row);
        }
        return rows;
    }
    // COUNT(*) comes back as text and is parsed with stoi.
    int JournalLines() { return std::stoi(Rows("SELECT COUNT(*) FROM SIWAKE")[0][0]); }

    // A cash sale (or, with purchase, a cash purchase) of the amount with
    // 10 % tax on the sales or purchase side.
    TSWKREC Entry(TDateTime date, long long amount, bool purchase = false, const std::string& facility = " ")
    {
        return dbtest::CashEntryWithTax(writer_, date, amount, purchase, facility);
    }
    // Checks and writes; the check must pass.
    std::int32_t Write(TSWKREC& r)
    {
        // OwnTransaction is set before each of the two calls because it is expected to be used up
        // by each; PutSiwake answers the new REC (over 0) for a new entry and 0 for an update, as
        // Post and Change expect.
        std::int32_t code = -1;
        std::string message;
        writer_.OwnTransaction = 1;
        EXPECT_TRUE(writer_.TestSiwake(r, code, message)) << code << " " << message;
        writer_.OwnTransaction = 1;
        return writer_.PutSiwake(r);
    }

    std::string path_;
    TSiwakeWrite writer_;
    dbtest::SavedGlobals saved_;
    // Copied when the fixture is built, before SetUp's fnGetAccInfo, and put back in TearDown.
    const TACCINF savedInfo_ = AccInf;
    // Installed for the fixture's life, so messages the writer shows are recorded instead of
    // reaching a screen.
    RecordingMessagePresenter messages_;
};

TEST_F(SiwakeWriteTest, NewEntryIsWrittenAndReadBackFieldForField)
{
    TSWKREC fresh;
    // InitSwkRec sets both tax codes to 910, TAISHAKU to 1 and the operator code from SystemDef.
    writer_.InitSwkRec(fresh, 0, Day(2025, 6, 15));
    EXPECT_EQ(std::tie(fresh.Debit.TAXCODE, fresh.Credit.TAXCODE, fresh.TAISHAKU, fresh.OPCODE),
              std::make_tuple(910, 910, 1, SystemDef.OPCODE));
    // A purchase booked on a department's expense, paid by a customer's
    // sub-account.
    TSWKREC r = Entry(Day(2025, 6, 15), 11000, true);
    r.Debit.KCODE = "6110";
    r.Debit.BCODE = "10";
    r.Credit.KCODE = "1202";
    r.Credit.HCODE = "02";
    r.DNUM = 7;
    r.MDAYNUM = 3;
    r.ZEIRITUNO = 2;
    r.AUTCALCU = 1;
    r.TAXCALCU = 1;
    r.TEKCODE = 12;
    // The tab and line break are removed on write, as the later check of "売上代金" expects.
    r.TEKTEXT = "売上\t代金\r\n";
    r.TORCODE = 34;
    r.TORTEXT = "得意先①";
    r.FUSEN1 = 1;
    r.FUSEN5 = 5;
    r.COMMENT = "コメント";
    r.AO_COMMENT = "青色";
    r.LINKKEY = "K-1";
    r.LINKKUB = 3;
    r.LINKREC = 99;
    r.LOCALFLG = 1;
    r.Reserve1 = 0;
    r.Reserve2 = 8;
    // Write fills in the derived values checked next: SWKNO equal to SWKREC, the period, the
    // account group 1200 of 1202, names from the masters SetUp wrote (sub-account 02 of 1202 is
    // 得意先B, department 10 is 営業部) and the debit's tax class.
    const std::int32_t rec = Write(r);
    ASSERT_GT(rec, 0);
    EXPECT_EQ(r.REC, rec);
    EXPECT_EQ(r.SWKNO, r.SWKREC);
    // Periods as these tests expect them: 2025/06/15 is 3, a settlement on 06/30 is 4, 12/01 is
    // 11, 2026/03/31 is 15, or 16 as the annual settlement.
    EXPECT_EQ(r.MNUM, 3);
    EXPECT_EQ(r.TEKTEXT, "売上代金");
    EXPECT_EQ(r.Credit.KGROUP, "1200");
    EXPECT_EQ(r.Credit.HNAME, "得意先B");
    EXPECT_EQ(r.Debit.BNAME, "営業部");
    EXPECT_EQ(r.Debit.TAXUH, 2);
    EXPECT_EQ(r.Debit.TAXDC, 1);

    // The entry kept again as a journal of the previous year and of the
    // year before, each year's copy with a memo and an approval of its own,
    // and this year's line approved too: each read shows its own source.
    const std::string columns =
        "REC, SWKREC, SWKNO, DELFLG, TAISHAKU, HIZUKE, MNUM, KESSAN, DNUM, SNUM, MDAYNUM, SDAYNUM, SCODE, SITREC, "
        "KGROUP, KCODE, HCODE, BCODE, KNAME, HNAME, BNAME, TAXCODE, TAXUH, TAXDC, NUK, ZEI, RIT, SIKIN, "
        "R_KGROUP, R_KCODE, R_HCODE, R_BCODE, R_KNAME, R_HNAME, R_BNAME, R_TAXCODE, R_TAXUH, R_TAXDC, R_NUK, R_ZEI, "
        "R_RIT, R_SIKIN, KINGAKU, ZEIGAKU, ZEIRITUNO, AUTCALCU, TAXCALCU, OLDRATE, TEKCODE, TEKTEXT, TORCODE, "
        "TORTEXT, FUSEN1, FUSEN2, FUSEN3, FUSEN4, FUSEN5, CTIME, COMMENT, AO_COMMENT, LINKKEY, LINKKUB, LINKREC, "
        "LOCALFLG, RESERVE1, RESERVE2, RTIME, OPCODE";
    struct Read {
        int kako;
        bool useView;
        std::string table;
        std::string memo;
        std::int32_t approver;
    };
    // The second read of this year's line goes without the view and expects no approval fields and
    // the original memo, although the first row approved that very line.
    const Read reads[] = {{0, true, "SIWAKE", r.TEKTEXT, 100030},
                          {0, false, "SIWAKE", r.TEKTEXT, 0},
                          {1, true, "KAKOSIWAKE1", "前期の仕訳", 100031},
                          {2, true, "KAKOSIWAKE2", "前々期の仕訳", 100032}};
    for (const Read& read : reads) {
        // The column list leaves out the SHONIN_ columns, so each past-year copy, made under the
        // same REC, starts unapproved before its own memo and approval are set; the date built is
        // 2025-07-01, -02 or -03 for years 0, 1 and 2.
        if (read.kako != 0)
            Exec("INSERT INTO " + read.table + " (" + columns + ") SELECT " + columns +
                 " FROM SIWAKE WHERE REC = " + std::to_string(rec));
        if (read.approver != 0)
            Exec("UPDATE " + read.table + " SET TEKTEXT='" + read.memo + "', SHONIN_HIZUKE='2025-07-0" +
                 std::to_string(read.kako + 1) + "', SHONIN_OPCODE=" + std::to_string(read.approver) +
                 ", SHONIN_NAME='承認" + std::to_string(read.kako) + "' WHERE REC = " + std::to_string(rec));
    }

    for (const Read& read : reads) {
        SCOPED_TRACE(testing::Message() << "past year " << read.kako << ", view " << read.useView);
        TSWKREC back;
        // KakoNendo picks the year to read: 0 is SIWAKE, 1 and 2 the KAKOSIWAKE1 and 2 copies made
        // above; it is put back to 0 after the loop.
        writer_.KakoNendo = read.kako;
        writer_.OwnTransaction = 1;
        writer_.GetSiwake(back, rec, read.useView);
        // With OwnTransaction set, the read must leave the data module's transaction closed.
        EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
        EXPECT_EQ(std::tie(back.REC, back.SWKREC, back.SWKNO, back.DELFLG, back.TAISHAKU, back.MNUM, back.KESSAN,
                           back.SDAYNUM, back.MDAYNUM, back.DNUM, back.SNUM, back.SCODE, back.SITREC),
                  std::tie(r.REC, r.SWKREC, r.SWKNO, r.DELFLG, r.TAISHAKU, r.MNUM, r.KESSAN, r.SDAYNUM, r.MDAYNUM,
                           r.DNUM, r.SNUM, r.SCODE, r.SITREC));
        EXPECT_EQ(back.HIZUKE, r.HIZUKE);
        for (auto [b, w] : {std::pair{&back.Debit, &r.Debit}, std::pair{&back.Credit, &r.Credit}}) {
            EXPECT_EQ(std::tie(b->KGROUP, b->KCODE, b->HCODE, b->BCODE, b->KNAME, b->HNAME, b->BNAME, b->TAXCODE,
                               b->TAXUH, b->TAXDC, b->NUK, b->ZEI, b->RIT, b->SIKIN, b->RateCode),
                      std::tie(w->KGROUP, w->KCODE, w->HCODE, w->BCODE, w->KNAME, w->HNAME, w->BNAME, w->TAXCODE,
                               w->TAXUH, w->TAXDC, w->NUK, w->ZEI, w->RIT, w->SIKIN, w->RateCode));
        }
        EXPECT_EQ(std::tie(back.KINGAKU, back.ZEIGAKU, back.ZEIRITUNO, back.AUTCALCU, back.TAXCALCU, back.OLDRATE,
                           back.TEKCODE, back.TORCODE, back.TORTEXT, back.FUSEN1, back.FUSEN2, back.FUSEN3, back.FUSEN4,
                           back.FUSEN5, back.COMMENT, back.AO_COMMENT, back.LINKKEY, back.LINKKUB, back.LINKREC,
                           back.LOCALFLG, back.Reserve1, back.Reserve2, back.OPCODE),
                  std::tie(r.KINGAKU, r.ZEIGAKU, r.ZEIRITUNO, r.AUTCALCU, r.TAXCALCU, r.OLDRATE, r.TEKCODE, r.TORCODE,
                           r.TORTEXT, r.FUSEN1, r.FUSEN2, r.FUSEN3, r.FUSEN4, r.FUSEN5, r.COMMENT, r.AO_COMMENT,
                           r.LINKKEY, r.LINKKUB, r.LINKREC, r.LOCALFLG, r.Reserve1, r.Reserve2, r.OPCODE));
        EXPECT_EQ(back.TEKTEXT, read.memo);
        EXPECT_EQ(back.SHONIN_OPCODE, read.approver);
        EXPECT_EQ(back.SHONIN_NAME, read.approver != 0 ? "承認" + std::to_string(read.kako) : "");
        EXPECT_EQ(back.SHONIN_HIZUKE, read.approver != 0 ? Day(2025, 7, read.kako + 1) : 0);
        // CTIME was written as 0 and comes back so; RTIME is only expected to be non-zero.
        EXPECT_EQ(back.CTIME, 0);
        EXPECT_GT(back.RTIME, 0);
    }
    writer_.KakoNendo = 0;
}

// One refusal: what the case changes in a valid entry or in the data, the
// code and both wordings.
struct Refusal {
    // typed is the wording expected with MessageMode 0, imported with MessageMode 1.
    const char* name;
    std::function<void(TSWKREC&)> change;
    std::int32_t code;
    std::string typed;
    std::string imported;
};

// Makes gtest print a failing case by its name, since the std::function member has no printer.
void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

class SiwakeRefusalTest : public SiwakeWriteTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SiwakeRefusalTest, RefusesWithItsMessageAndWritesNothing)
{
    const Refusal& c = GetParam();
    const int before = JournalLines();
    // Each case runs once per message mode on a fresh entry: the code must be the same, the
    // wording that of the mode, the data module's transaction closed, and the journal count
    // unchanged at the end.
    for (const std::uint8_t mode : {0, 1}) {
        TSWKREC r = Entry(Day(2025, 6, 15), 11000);
        c.change(r);
        writer_.MessageMode = mode;
        std::int32_t code = 0;
        std::string message;
        writer_.OwnTransaction = 1;
        EXPECT_FALSE(writer_.TestSiwake(r, code, message));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, mode == 0 ? c.typed : c.imported);
        EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
    }
    EXPECT_EQ(JournalLines(), before);
}

// Codes by group as listed: 1 date, 2 and 3 audit, 40 approval, 4 cost code, 5 facility, 11 to 13
// debit, 21 and 22 credit, 41 rates, 31 amount. Changes to AccInf are undone by TearDown. The
// fiscal year runs 2025/04/01 to 2026/03/31, so the first two dates are one day outside each end.
INSTANTIATE_TEST_SUITE_P(
    Checks, SiwakeRefusalTest,
    ::testing::Values(Refusal{"before the data's start", [](TSWKREC& r) { r.HIZUKE = EncodeDate(2025, 3, 31); }, 1,
                              "日付が会計期間外または、決算区分の指定が不正です。",
                              "日付が会計期間外または、決算区分の設定が不正です。"},
                      Refusal{"after the fiscal end", [](TSWKREC& r) { r.HIZUKE = EncodeDate(2026, 4, 1); }, 1,
                              "日付が会計期間外または、決算区分の指定が不正です。",
                              "日付が会計期間外または、決算区分の設定が不正です。"},
                      Refusal{"audited entry under the audit lock",
                              [](TSWKREC& r) {
                                  // With the audit lock on, an entry carrying a CTIME is refused
                                  // as audited.
                                  AccInf.KANSA_LOCK = 1;
                                  r.CTIME = EncodeDate(2025, 7, 1);
                              },
                              2, "監査済みの仕訳は訂正できません。", "監査済みの仕訳が設定されました。"},
                      Refusal{"audited date",
                              [](TSWKREC&) {
                                  // Both audit dates lie after the entry's 2025/06/15, and with
                                  // the lock on its date is refused.
                                  AccInf.KANSA_LOCK = 1;
                                  AccInf.KANSA_DATE = EncodeDate(2025, 7, 1);
                                  AccInf.KANSA_FIXDATE = EncodeDate(2025, 6, 30);
                              },
                              3, "監査済みの日付は入力できません。", "日付に監査済みの日付が設定されました。"},
                      Refusal{"approved", [](TSWKREC& r) { r.SHONIN_HIZUKE = EncodeDate(2025, 7, 1); }, 40,
                              "承認済みの仕訳は訂正できません。", "承認済みの仕訳が設定されました。"},
                      Refusal{"unknown individual cost code, named by the data",
                              [](TSWKREC& r) {
                                  // SNUM 2 cannot be found, as no cost code list is set; the
                                  // message uses the data's own name 工事.
                                  AccInf.IndividualCostUse = 1;
                                  AccInf.IndividualCostName = "工事";
                                  AccInf.IndividualCostCodeDigits = 0;
                                  r.SNUM = 2;
                              },
                              4, "工事コードが見つかりません。", "工事コードの設定が不正です。"},
                      Refusal{"blank facility", [](TSWKREC&) { AccInf.SITEN = 1; }, 5,
                              "本・支店コードが不正です。データを選択し直してください。", "本・支店コードが不正です。"},
                      Refusal{"blank facility of medical data",
                              [](TSWKREC&) {
                                  // DATATYPE 3 changes only the wording, from 本・支店 to 施設.
                                  AccInf.SITEN = 1;
                                  AccInf.DATATYPE = 3;
                              },
                              5, "施設コードが不正です。データを選択し直してください。", "施設コードが不正です。"},
                      Refusal{"debit account of seven characters", [](TSWKREC& r) { r.Debit.KCODE = "1101000"; }, 11,
                              "借方の科目コードが見つかりません。", "借方の科目コードの設定が不正です。"},
                      Refusal{"debit account without a balance row in the facility", [](TSWKREC& r) { r.SCODE = "99"; },
                              11, "借方の科目コードが見つかりません。", "借方の科目コードの設定が不正です。"},
                      Refusal{"debit sub-account required", [](TSWKREC& r) { r.Debit.KCODE = "1202"; }, 11,
                              "借方の補助コードを入力してください。", "借方の補助コードの設定が不正です。"},
                      Refusal{"debit department required",
                              [](TSWKREC& r) {
                                  r.Debit.KCODE = "6110";
                                  r.Debit.TAXCODE = 511;
                              },
                              11, "借方の部門コードが見つかりません。", "借方の部門コードの設定が不正です。"},
                      Refusal{"unknown debit tax code", [](TSWKREC& r) { r.Debit.TAXCODE = 999; }, 12,
                              "借方の消費税コードを確認してください。", "借方の消費税コードの設定が不正です。"},
                      Refusal{"suspense-received code on the cash account", [](TSWKREC& r) { r.Debit.TAXCODE = 610; },
                              13, "税コードが[600番台]は、科目に仮受消費税を使用してください。",
                              "税コードが[600番台]は、科目に仮受消費税を使用してください。"},
                      Refusal{"unknown credit account", [](TSWKREC& r) { r.Credit.KCODE = "ZZ99"; }, 21,
                              "貸方の科目コードが見つかりません。", "貸方の科目コードの設定が不正です。"},
                      Refusal{"credit sub-account required",
                              [](TSWKREC& r) {
                                  r.Credit.KCODE = "1202";
                                  r.Credit.TAXCODE = 910;
                              },
                              21, "貸方の補助コードを入力してください。", "貸方の補助コードの設定が不正です。"},
                      Refusal{"unknown credit tax code", [](TSWKREC& r) { r.Credit.TAXCODE = 0; }, 22,
                              "貸方の消費税コードを確認してください。", "貸方の消費税コードの設定が不正です。"},
                      Refusal{"two tax rates",
                              [](TSWKREC& r) {
                                  // The debit rate and RateCode now differ from the credit's.
                                  r.Debit.RIT = Yen(8);
                                  r.Debit.RateCode = r.Credit.RateCode + 1;
                              },
                              41, "借方と貸方の消費税率が違います。", "借方と貸方の消費税率が違います。"},
                      Refusal{"amount 0", [](TSWKREC& r) { r.KINGAKU = 0; }, 31, "金額を入力してください。",
                              "金額の設定が不正です。（０円 または null）"},
                      Refusal{"amount below one yen", [](TSWKREC& r) { r.KINGAKU = CurrencyScale - 1; }, 31,
                              "金額を入力してください。", "金額の設定が不正です。（０円 または null）"},
                      Refusal{"negative amount", [](TSWKREC& r) { r.KINGAKU = -Yen(1); }, 31,
                              "マイナス金額は入力できません。", "金額にマイナス値が設定されました。"},
                      Refusal{"amount of eleven digits", [](TSWKREC& r) { r.KINGAKU = Yen(10'000'000'000LL); }, 31,
                              "金額桁数がオーバーしています。", "金額の設定が不正です。（桁数オーバー）"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return "case" + std::to_string(info.index); });

TEST_F(SiwakeWriteTest, EdgesThatPass)
{
    std::int32_t code = -1;
    std::string message;
    TSWKREC largest = Entry(Day(2025, 6, 15), 11000);
    // 9,999,999,999 yen passes; ten billion, the eleven-digit case above, is refused with code 31.
    largest.KINGAKU = Yen(9'999'999'999LL);
    writer_.OwnTransaction = 1;
    EXPECT_TRUE(writer_.TestSiwake(largest, code, message)) << message;

    // A settlement entry on the fiscal year's last day is the annual
    // settlement; the same day without the flag is March.
    TSWKREC settlement = Entry(AccInf.KIMATU, 11000);
    settlement.KESSAN = 1;
    writer_.OwnTransaction = 1;
    EXPECT_TRUE(writer_.TestSiwake(settlement, code, message)) << message;
    EXPECT_EQ(settlement.MNUM, 16);
    TSWKREC march = Entry(AccInf.KIMATU, 11000);
    writer_.OwnTransaction = 1;
    EXPECT_TRUE(writer_.TestSiwake(march, code, message)) << message;
    EXPECT_EQ(march.MNUM, 15);

    // Accounting-office operators and administrators may correct audited
    // entries; a known cost code passes.
    AccInf.KANSA_LOCK = 1;
    AccInf.IndividualCostUse = 1;
    AccInf.IndividualCostCodeDigits = 1;
    writer_.KobetuGenkaList = {"0001", "0002"};
    // JIMUSHO 1 lets the audited entry pass under the lock; SNUM 2 is found as the second listed
    // cost code, giving KobetuGenkaIndex 1.
    SystemDef.JIMUSHO = 1;
    TSWKREC audited = Entry(Day(2025, 6, 15), 11000);
    audited.CTIME = EncodeDate(2025, 7, 1);
    audited.SNUM = 2;
    writer_.OwnTransaction = 1;
    EXPECT_TRUE(writer_.TestSiwake(audited, code, message)) << message;
    EXPECT_EQ(writer_.KobetuGenkaIndex, 1);
    // TestSiwake only checks: nothing reaches the journal.
    EXPECT_EQ(JournalLines(), 0);
}

// The writer keeps its statements prepared from one entry to the next, but
// reads the chart again for each: an account renamed and a sub-account
// added by another user between two entries count for the next one.
TEST_F(SiwakeWriteTest, ChartChangedBetweenTwoEntriesCountsForTheNext)
{
    TSWKREC first = Entry(Day(2025, 6, 15), 11000);
    ASSERT_GT(Write(first), 0);
    const std::string salesName = first.Credit.KNAME;

    // Made on a connection of its own between the two entries: the sales account is renamed and
    // the cash account 1101 gains sub-account 01 in facility " ".
    dbtest::ExecOn(
        path_,
        std::vector<std::string>{
            "UPDATE KAMOKUMST SET KNAME = '新売上' WHERE USERCODE = '4101'",
            "INSERT INTO HOJOMST (KCODE, HCODE, HNAME) SELECT KCODE, '01', '小口' FROM KAMOKUMST WHERE USERCODE = '1101'",
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) SELECT ' ', KCODE, '01', ' ' FROM KAMOKUMST"
            " WHERE USERCODE = '1101'"});

    TSWKREC second = Entry(Day(2025, 6, 16), 22000);
    std::int32_t code = 0;
    std::string message;
    writer_.OwnTransaction = 1;
    // Refused with code 11 because 1101 now needs a sub-account and the entry has none.
    EXPECT_FALSE(writer_.TestSiwake(second, code, message));
    EXPECT_EQ(code, 11);
    EXPECT_EQ(message, "借方の補助コードを入力してください。");

    second.Debit.HCODE = "01";
    ASSERT_GT(Write(second), 0);
    EXPECT_NE(salesName, "新売上");
    EXPECT_EQ(second.Credit.KNAME, "新売上");
    EXPECT_EQ(second.Debit.HNAME, "小口");
    // The stored row keeps the debit's old account name with its new sub-account, and R_KNAME
    // holds the credit's new name.
    EXPECT_EQ(Rows("SELECT KNAME, HCODE, HNAME, R_KNAME FROM SIWAKE WHERE REC = " + std::to_string(second.REC)),
              (std::vector<std::vector<std::string>>{{first.Debit.KNAME, "01", "小口", "新売上"}}));
}

// The balance rows the journal triggers keep, against sums over the live
// entries as this test wrote them.
class SiwakeTotalsTest : public SiwakeWriteTest {
protected:
    using Key = std::tuple<std::string, std::string, std::string, std::string, int>;  // S, B, K, H, MNUM
    using Amounts = std::array<Currency, 4>;  // KAR_NUK, KAR_TAX, KAS_NUK, KAS_TAX

    // Blank codes are stored as a single space; mapping an empty code to " " lets test values and
    // database rows form the same keys.
    static std::string Code(const std::string& code) { return code.empty() ? " " : code; }

    // Debit NUK and ZEI go into the KAR slots, credit into the KAS slots, per facility,
    // department, account, sub-account and period; keys summing to zero are dropped because Posted
    // reads only non-zero rows.
    std::map<Key, Amounts> Expected() const
    {
        std::map<Key, Amounts> sums;
        for (const auto& [swkrec, r] : live_) {
            Amounts& d = sums[{Code(r.SCODE), Code(r.Debit.BCODE), r.Debit.KCODE, Code(r.Debit.HCODE), r.MNUM}];
            d[0] += r.Debit.NUK;
            d[1] += r.Debit.ZEI;
            Amounts& c = sums[{Code(r.SCODE), Code(r.Credit.BCODE), r.Credit.KCODE, Code(r.Credit.HCODE), r.MNUM}];
            c[2] += r.Credit.NUK;
            c[3] += r.Credit.ZEI;
        }
        std::erase_if(sums, [](const auto& e) { return e.second == Amounts{}; });
        return sums;
    }
    // Builds the same map from KAMOKU_MS, amounts parsed with StrToCurr.
    std::map<Key, Amounts> Posted()
    {
        std::map<Key, Amounts> sums;
        for (const auto& row :
             Rows("SELECT SCODE, BCODE, KCODE, HCODE, MNUM, KAR_NUK, KAR_TAX, KAS_NUK, KAS_TAX "
                  "FROM KAMOKU_MS WHERE KAR_NUK <> 0 OR KAR_TAX <> 0 OR KAS_NUK <> 0 OR KAS_TAX <> 0"))
            sums[{Code(row[0]), Code(row[1]), row[2], Code(row[3]), std::stoi(row[4])}] = {
                StrToCurr(row[5]), StrToCurr(row[6]), StrToCurr(row[7]), StrToCurr(row[8])};
        return sums;
    }
    // Tax per facility, department (BUMON 2), tax class and period.
    std::map<std::tuple<std::string, std::string, int, int>, std::pair<Currency, Currency>> ExpectedTax() const
    {
        // Debit tax goes into first (KAR) and credit tax into second (KAS), keyed by that side's
        // TAXUH as the tax class; sides without tax add no key.
        std::map<std::tuple<std::string, std::string, int, int>, std::pair<Currency, Currency>> sums;
        for (const auto& [swkrec, r] : live_) {
            if (r.Debit.ZEI != 0)
                sums[{Code(r.SCODE), Code(r.Debit.BCODE), r.Debit.TAXUH, r.MNUM}].first += r.Debit.ZEI;
            if (r.Credit.ZEI != 0)
                sums[{Code(r.SCODE), Code(r.Credit.BCODE), r.Credit.TAXUH, r.MNUM}].second += r.Credit.ZEI;
        }
        return sums;
    }
    // The same map from the non-zero KAMOKU_TAX rows.
    std::map<std::tuple<std::string, std::string, int, int>, std::pair<Currency, Currency>> PostedTax()
    {
        std::map<std::tuple<std::string, std::string, int, int>, std::pair<Currency, Currency>> sums;
        for (const auto& row :
             Rows("SELECT SCODE, BCODE, KKUBUN, MNUM, KAR, KAS FROM KAMOKU_TAX WHERE KAR <> 0 OR KAS <> 0"))
            sums[{Code(row[0]), Code(row[1]), std::stoi(row[2]), std::stoi(row[3])}] = {StrToCurr(row[4]),
                                                                                        StrToCurr(row[5])};
        return sums;
    }
    // Besides both sums, each facility's SIWAKECOUNT must equal its live entries, and SIWAKE must
    // hold two live rows per entry.
    void ExpectTotalsMatch(const std::string& step)
    {
        EXPECT_EQ(Posted(), Expected()) << step;
        EXPECT_EQ(PostedTax(), ExpectedTax()) << step;
        std::map<std::string, int> counts;
        for (const auto& [swkrec, r] : live_)
            ++counts[Code(r.SCODE)];
        for (const auto& row : Rows("SELECT SCODE, SIWAKECOUNT FROM SISETUMST"))
            EXPECT_EQ(std::stoi(row[1]), counts[Code(row[0])]) << step << " facility '" << row[0] << "'";
        EXPECT_EQ(std::stoi(Rows("SELECT COUNT(*) FROM SIWAKE WHERE DELFLG = 0")[0][0]),
                  2 * static_cast<int>(live_.size()))
            << step;
    }

    // The parameter is a copy, so what is kept is the entry as Write left it, with its new SWKREC.
    std::int32_t Post(TSWKREC r)
    {
        EXPECT_GT(Write(r), 0);
        live_[r.SWKREC] = r;
        return r.SWKREC;
    }
    // An update answers 0 and gives the entry a new SWKREC, so the old key is dropped and the
    // changed entry kept under the new one.
    std::int32_t Change(std::int32_t swkrec, const std::function<void(TSWKREC&)>& change)
    {
        TSWKREC r = live_.at(swkrec);
        change(r);
        EXPECT_EQ(Write(r), 0);
        live_.erase(swkrec);
        live_[r.SWKREC] = r;
        return r.SWKREC;
    }

    std::map<std::int32_t, TSWKREC> live_;
    // Entries the test deleted, kept so a restore can put them back into live_.
    std::map<std::int32_t, TSWKREC> deleted_;
};

TEST_F(SiwakeTotalsTest, WritesChangesDeletesAndRestoresKeepTheTotals)
{
    // Sales and purchases, in both facilities, with and without department,
    // in ordinary and settlement periods.
    const std::int32_t sale = Post(Entry(Day(2025, 4, 10), 11000));
    const std::int32_t purchase = Post(Entry(Day(2025, 5, 20), 5500, true));
    TSWKREC branch = Entry(Day(2025, 9, 30), 22000, true, "01");
    branch.Debit.KCODE = "6110";
    branch.Debit.BCODE = "10";
    const std::int32_t inBranch = Post(branch);
    TSWKREC settlement = Entry(Day(2026, 3, 31), 3300, true);
    settlement.KESSAN = 1;
    const std::int32_t annual = Post(settlement);
    // A settlement flag on June 30 gives period 4, one past June's 3.
    TSWKREC quarter = Entry(Day(2025, 6, 30), 1100);
    quarter.KESSAN = 1;
    const std::int32_t june = Post(quarter);
    TSWKREC receivable = Entry(Day(2025, 6, 30), 44000);
    receivable.Debit.KCODE = "1202";
    receivable.Debit.HCODE = "01";
    const std::int32_t onAccount = Post(receivable);
    ExpectTotalsMatch("written");
    EXPECT_EQ(live_.at(annual).MNUM, 16);
    EXPECT_EQ(live_.at(june).MNUM, 4);

    // Changes: the amount, the date (another period), the facility and
    // department, the sub-account.
    Change(sale, [](TSWKREC& r) {
        // Raises the sale to 16,500 yen, 15,000 net plus 1,500 tax on the credit side, with the
        // debit equal to the total.
        r.KINGAKU = r.Debit.NUK = Yen(16500);
        r.Credit.NUK = Yen(15000);
        r.Credit.ZEI = r.ZEIGAKU = Yen(1500);
    });
    // December 1 moves the purchase to period 11; both old and new periods must follow.
    const std::int32_t moved = Change(purchase, [](TSWKREC& r) { r.HIZUKE = EncodeDate(2025, 12, 1); });
    Change(inBranch, [](TSWKREC& r) {
        // Moves the branch purchase to the main facility and account 5102 without a department.
        r.SCODE = " ";
        r.Debit.KCODE = "5102";
        r.Debit.BCODE = "";
    });
    Change(onAccount, [](TSWKREC& r) { r.Debit.HCODE = "02"; });
    ExpectTotalsMatch("changed");
    EXPECT_EQ(live_.at(moved).MNUM, 11);

    // Deletes and restores.
    for (const std::int32_t swkrec : {annual, june}) {
        // DeleteSiwake answers 1 for a deleted entry; both settlement entries go.
        writer_.OwnTransaction = 1;
        EXPECT_EQ(writer_.DeleteSiwake(swkrec), 1);
        deleted_[swkrec] = live_.at(swkrec);
        live_.erase(swkrec);
    }
    ExpectTotalsMatch("deleted");
    writer_.OwnTransaction = 1;
    // Only the June settlement comes back; the annual one stays deleted.
    EXPECT_EQ(writer_.RestoreSiwake(june), 1);
    live_[june] = deleted_.at(june);
    ExpectTotalsMatch("restored");
}

TEST_F(SiwakeTotalsTest, RestoringAReplacedVersionNeverLeavesTwoLiveVersions)
{
    const std::int32_t first = Post(Entry(Day(2025, 4, 10), 11000));
    const std::int32_t second = Change(first, [](TSWKREC& r) {
        r.KINGAKU = r.Debit.NUK = Yen(22000);
        r.Credit.NUK = Yen(20000);
        r.Credit.ZEI = r.ZEIGAKU = Yen(2000);
    });
    ASSERT_NE(first, second);
    // The replaced version is deleted (as the journal's delete does for
    // any entry number), then restored.
    writer_.OwnTransaction = 1;
    EXPECT_EQ(writer_.DeleteSiwake(first), 1);
    writer_.OwnTransaction = 1;
    // Restoring the replaced version answers 0 and changes nothing.
    EXPECT_EQ(writer_.RestoreSiwake(first), 0);
    ExpectTotalsMatch("after the restore of the replaced version");

    // The live version deleted too: now the newest deleted one comes back.
    writer_.OwnTransaction = 1;
    EXPECT_EQ(writer_.DeleteSiwake(second), 1);
    deleted_[second] = live_.at(second);
    live_.erase(second);
    writer_.OwnTransaction = 1;
    EXPECT_EQ(writer_.RestoreSiwake(second), 1);
    live_[second] = deleted_.at(second);
    writer_.OwnTransaction = 1;
    // With the newer version live again, the replaced one still answers 0.
    EXPECT_EQ(writer_.RestoreSiwake(first), 0);
    ExpectTotalsMatch("after both restores");
}

TEST_F(SiwakeTotalsTest, RestoreNumbersTheEntryAfterTheDaysLiveEntries)
{
    const std::int32_t alone = Post(Entry(Day(2025, 4, 10), 1100));
    writer_.OwnTransaction = 1;
    writer_.DeleteSiwake(alone);
    writer_.OwnTransaction = 1;
    ASSERT_EQ(writer_.RestoreSiwake(alone), 1);
    // Alone on its day, the restored entry is numbered 0.
    EXPECT_EQ(Rows("SELECT DISTINCT SDAYNUM FROM SIWAKE WHERE SWKREC = " + std::to_string(alone)),
              (std::vector<std::vector<std::string>>{{"0"}}));

    const std::int32_t other = Post(Entry(Day(2025, 4, 10), 2200));
    writer_.OwnTransaction = 1;
    writer_.DeleteSiwake(alone);
    writer_.OwnTransaction = 1;
    ASSERT_EQ(writer_.RestoreSiwake(alone), 1);
    // With another live entry on the day, the restore numbers it one above that entry's highest
    // SDAYNUM.
    const std::string highest = Rows("SELECT MAX(SDAYNUM) FROM SIWAKE WHERE SWKREC = " + std::to_string(other))[0][0];
    EXPECT_EQ(Rows("SELECT DISTINCT SDAYNUM FROM SIWAKE WHERE SWKREC = " + std::to_string(alone)),
              (std::vector<std::vector<std::string>>{{std::to_string(std::stoi(highest) + 1)}}));
}

TEST_F(SiwakeTotalsTest, UpdateOfAnEntryChangedOrDeletedMeanwhile)
{
    const std::int32_t swkrec = Post(Entry(Day(2025, 4, 10), 11000));
    const TSWKREC stale = live_.at(swkrec);
    const std::int32_t newer = Change(swkrec, [](TSWKREC& r) { r.HIZUKE = EncodeDate(2025, 4, 11); });

    TSWKREC replaced = stale;
    replaced.TEKTEXT = "古い版";
    writer_.OwnTransaction = 1;
    // A stale copy of an entry changed since is refused with -2, and the writer sets its REC to
    // the newer version's.
    EXPECT_EQ(writer_.PutSiwake(replaced), -2);
    EXPECT_EQ(replaced.REC, live_.at(newer).REC);

    writer_.OwnTransaction = 1;
    writer_.DeleteSiwake(newer);
    live_.erase(newer);
    TSWKREC gone = replaced;
    writer_.OwnTransaction = 1;
    // Once that newer version is deleted too, the update answers -1 and leaves REC as it was.
    EXPECT_EQ(writer_.PutSiwake(gone), -1);
    EXPECT_EQ(gone.REC, replaced.REC);
    // Neither refused update changed the totals.
    ExpectTotalsMatch("after the refused updates");
}

// Another attachment holds the facility row that every journal write
// counts in: the write is repeated, then reported, and leaves nothing.
TEST_F(SiwakeWriteTest, LockConflictIsRetriedThenReportedWithNothingWritten)
{
    db::Database other;
    other.Attach(path_, dbtest::User, dbtest::Password);
    db::Transaction holding(other);
    holding.Start();
    db::Query(other, holding, "UPDATE SISETUMST SET SNAME = SNAME WHERE SCODE = ' '").ExecSQL();

    // Once with the writer's own transaction, once inside one the data module has already started.
    for (const bool own : {true, false}) {
        std::vector<int> pauses;
        // A limit of 3 means three tries and two pauses, each given the number of the try that
        // failed: 1, then 2.
        writer_.LockRetryLimit = 3;
        writer_.LockRetryPause = [&](int failedTry) { pauses.push_back(failedTry); };
        TSWKREC r = Entry(Day(2025, 4, 10), 11000);
        r.MNUM = 1;
        if (!own)
            DM->IBTransactionDAT.Start();
        writer_.OwnTransaction = own ? 1 : 0;
        try {
            // The lock error is expected to come out of PutSiwake after the last try.
            writer_.PutSiwake(r);
            ADD_FAILURE() << "the write went through a held lock";
        } catch (const db::FbError& error) {
            EXPECT_TRUE(IsLockConflict(error)) << error.what();
        }
        EXPECT_EQ(pauses, (std::vector<int>{1, 2})) << own;
        // REC stays 0, OwnTransaction is back at 0, and the data module's transaction stays open
        // only when it was started before the call.
        EXPECT_EQ(r.REC, 0);
        EXPECT_EQ(writer_.OwnTransaction, 0);
        EXPECT_EQ(DM->IBTransactionDAT.InTransaction(), !own);
        if (!own) {
            // Even inside the caller's still-open transaction no journal row is visible, so the
            // failed tries left nothing there.
            db::Query mine(DM->IBDatabaseDAT, DM->IBTransactionDAT, "SELECT COUNT(*) FROM SIWAKE");
            mine.Open();
            EXPECT_EQ(mine.FieldByIndex(0).AsInteger(), 0);
            mine.Close();
            DM->IBTransactionDAT.Commit();
        }
    }
    holding.Rollback();
    EXPECT_EQ(JournalLines(), 0);

    // The lock goes while the writer waits: the repeated write goes through.
    holding.Start();
    db::Query(other, holding, "UPDATE SISETUMST SET SNAME = SNAME WHERE SCODE = ' '").ExecSQL();
    // The first pause commits the holding transaction, so the next try finds the facility row
    // free.
    writer_.LockRetryPause = [&](int) {
        if (holding.InTransaction())
            holding.Commit();
    };
    TSWKREC r = Entry(Day(2025, 4, 10), 11000);
    r.MNUM = 1;
    writer_.OwnTransaction = 1;
    EXPECT_GT(writer_.PutSiwake(r), 0);
    // One entry makes two SIWAKE rows.
    EXPECT_EQ(JournalLines(), 2);
}

TEST_F(SiwakeWriteTest, AccountTableOfAFacility)
{
    writer_.OwnTransaction = 1;
    // SetSisetu loads the facility's accounts: KamokuCount equals its KAMOKU_SZ rows, and
    // KamokuIndex holds "code=index" lines into KamokuArray, the first being 1101 at 0.
    writer_.SetSisetu(" ");
    EXPECT_EQ(writer_.SisetuCode, " ");
    const int rows = std::stoi(Rows("SELECT COUNT(*) FROM KAMOKU_SZ WHERE SCODE = ' '")[0][0]);
    EXPECT_EQ(writer_.KamokuCount, rows);
    ASSERT_FALSE(writer_.KamokuIndex.empty());
    EXPECT_EQ(writer_.KamokuIndex[0], "1101=0");
    // Finds the line starting with the code and "=" and uses the number after it as the index into
    // KamokuArray; a missing code throws out_of_range.
    const auto at = [&](const std::string& usercode) -> const TKamokuRec& {
        for (const std::string& line : writer_.KamokuIndex)
            if (line.starts_with(usercode + "="))
                return writer_.KamokuArray.at(std::stoul(line.substr(usercode.size() + 1)));
        throw std::out_of_range(usercode);
    };
    EXPECT_EQ(at("1202").Kamoku.USERCODE, "1202");
    // 1202 has sub-accounts and 6110 a department because of SetUp's rows.
    EXPECT_EQ(at("1202").HasSubAccounts, 1);
    EXPECT_EQ(at("1202").HasDepartments, 0);
    EXPECT_EQ(at("6110").HasSubAccounts, 0);
    EXPECT_EQ(at("6110").HasDepartments, 1);
    EXPECT_EQ(at("1101").HasSubAccounts, 0);

    // A search keeps the codes it was given, found or not.
    writer_.OwnTransaction = 1;
    // As this call uses them: facility 01, no department, sub-account 02 and account 1202; Found
    // then carries the sub-account's and the facility's names.
    EXPECT_TRUE(writer_.KamokuSearch("01", "", "02", "1202"));
    EXPECT_EQ(writer_.Found.Hojo.HNAME, "得意先B");
    EXPECT_EQ(writer_.Found.SNAME, "第一施設");
    // A seven-character code is not found, yet Found keeps it, with a blank sub-account code and
    // no account name.
    EXPECT_FALSE(writer_.KamokuSearch("01", "", "", "1234567"));
    EXPECT_EQ(writer_.Found.Kamoku.USERCODE, "1234567");
    EXPECT_EQ(writer_.Found.Hojo.HCODE, " ");
    EXPECT_TRUE(writer_.Found.Kamoku.KNAME.empty());
}

}  // namespace
