// Accounting update 0.1.5: dictionary and audit entries outliving the
// departments and sub-accounts they name, the opening-balance trigger, the
// notes table's title switch and the blue-return tables, on copies of
// company databases built through the real updates.

#include "CompanyUpdateTestSupport.h"
#include "SchemaTestSupport.h"
#include "UpdateTestSupport.h"

#include "dbupdate/accounting/AccountingUpdateUnits.h"
#include "dbupdate/accounting/AccountingUpdates.h"
#include "dbupdate/apply/DatabaseBuilder.h"
#include "platform/Cp932.h"
#include "foundation/program/SystemDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using companytest::CompanyMaster;
using companytest::CopyCompanyMaster;
using schematest::Session;
namespace fs = std::filesystem;

class DictionaryUpdateTest : public dbtest::FirebirdTest {
protected:
    // Each call copies the master, which is built once to 0.1.5, into folder_/data, so a test may
    // change its copy without touching other tests.
    std::string Copy() { return CopyCompanyMaster(CompanyMaster("0.1.5"), folder_ / "data"); }
};

// The four tables whose entries name an account, sub-account and department
// on two sides, with the column prefixes of the sides. The test tells its
// rows apart by their TEXT.
struct EntryTable {
    const char* table;
    const char* left;
    const char* right;
};
// The delete tests loop over this array, so every table's entries are checked after the same
// master-row delete.
constexpr EntryTable EntryTables[] = {
    {"SWKDIC", "L_", "R_"},
    {"TEKDIC", "KAR_", "KAS_"},
    {"TORDIC", "KAR_", "KAS_"},
    {"KANSA_ITEM", "MOT_", "TOZ_"},
};

// k, h and b fill one side's KCODE, HCODE and BCODE columns.
struct Codes {
    std::string k, h, b;
};

// One entry tagged tag with the two sides' codes. SWKDIC and KANSA_ITEM
// take rec as their key, TEKDIC's trigger numbers it, TORDIC has no key.
void InsertEntry(Session& s, const EntryTable& t, int rec, const std::string& tag, const Codes& l, const Codes& r)
{
    // For TEKDIC, for example, the columns come out as KAR_KCODE … KAR_BCODE, KAS_KCODE …
    // KAS_BCODE.
    const std::string L = t.left, R = t.right;
    std::string columns =
        "TEXT, " + L + "KCODE, " + L + "HCODE, " + L + "BCODE, " + R + "KCODE, " + R + "HCODE, " + R + "BCODE";
    std::string values =
        "'" + tag + "', '" + l.k + "', '" + l.h + "', '" + l.b + "', '" + r.k + "', '" + r.h + "', '" + r.b + "'";
    // Only these two tables get a REC column; for TEKDIC and TORDIC the rec argument is ignored.
    if (std::string(t.table) == "KANSA_ITEM" || std::string(t.table) == "SWKDIC") {
        columns = "REC, " + columns;
        values = std::to_string(rec) + ", " + values;
    }
    // Values are spliced in as quoted literals, so tags and codes must not contain a single quote.
    s.Exec("INSERT INTO " + std::string(t.table) + " (" + columns + ") VALUES (" + values + ")");
}

// The entry's two sides as "K/H/B|K/H/B".
std::string EntrySides(Session& s, const EntryTable& t, const std::string& tag)
{
    const std::string L = t.left, R = t.right;
    // A blank code shows as its space, for example "1101/ / |1102/ / ". SQL concatenation with a
    // null yields null, so a code set to null would not match the expected text.
    return s.Line("SELECT " + L + "KCODE || '/' || " + L + "HCODE || '/' || " + L + "BCODE || '|' || " + R +
                  "KCODE || '/' || " + R + "HCODE || '/' || " + R + "BCODE FROM " + t.table + " WHERE TEXT = '" + tag +
                  "'");
}

TEST_F(DictionaryUpdateTest, DeletingADepartmentKeepsTheEntriesWithTheDepartmentBlanked)
{
    Session s(Copy());
    s.Exec("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('B1', '営業部')");
    s.Exec("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('B2', '製造部')");
    // Keys run from 101 to 108, two per table: one for "gone" and one for "kept".
    int rec = 100;
    for (const EntryTable& t : EntryTables) {
        // "gone" names B1 on both sides. "kept" names B2 and '00', which the delete must leave as
        // they are.
        InsertEntry(s, t, ++rec, "gone", {"1101", " ", "B1"}, {"1102", " ", "B1"});
        InsertEntry(s, t, ++rec, "kept", {"1101", " ", "B2"}, {"1102", " ", "00"});
    }
    // The delete has to blank the entries before the row goes; TEKDIC and TORDIC still hold
    // foreign keys on department.
    s.Exec("DELETE FROM BUMONMST WHERE BCODE = 'B1'");

    for (const EntryTable& t : EntryTables) {
        SCOPED_TRACE(t.table);
        // Only the department codes become blank; the account codes stay.
        EXPECT_EQ(EntrySides(s, t, "gone"), "1101/ / |1102/ / ");
        EXPECT_EQ(EntrySides(s, t, "kept"), "1101/ /B2|1102/ /00");
    }
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM BUMONMST WHERE BCODE = 'B1'"), 0);
}

TEST_F(DictionaryUpdateTest, DeletingASubAccountKeepsTheEntriesWithTheSubAccountBlankedAndLogsIt)
{
    Session s(Copy());
    // Every column is filled so that the HOJOLOG row can be compared field by field after the
    // delete.
    s.Exec(
        "INSERT INTO HOJOMST (KCODE, HCODE, HKANA, HNAME, TAX_LCODE, BPFLG, SIME, GENDO, ADDRESS, BANK, OPCODE)"
        " VALUES ('1101', '01', 'ホンテン', '本店金庫', 3, 'B', 20, 150000, '東京都千代田区', 'みどり銀行', 10001)");
    s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1101', '02', '支店金庫')");
    s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1102', '01', '当座')");
    // Counting first makes the check "exactly one new log row", whatever the master already logs.
    const int logsBefore = s.Count("SELECT COUNT(*) FROM HOJOLOG");
    // REC is assigned on insert, so it is read back; value() throws if the row is missing.
    const std::string rec = s.Value("SELECT REC FROM HOJOMST WHERE KCODE = '1101' AND HCODE = '01'").value();
    int n = 200;
    for (const EntryTable& t : EntryTables) {
        // "gone" uses 1101/01 on both sides, once with a blank department and once with '00', so
        // neither department value keeps the sub-account.
        InsertEntry(s, t, ++n, "gone", {"1101", "01", " "}, {"1101", "01", "00"});
        // The same sub-account code under another account, and another
        // sub-account of the same account.
        InsertEntry(s, t, ++n, "kept", {"1102", "01", " "}, {"1101", "02", " "});
    }
    s.Exec("DELETE FROM HOJOMST WHERE KCODE = '1101' AND HCODE = '01'");

    for (const EntryTable& t : EntryTables) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(EntrySides(s, t, "gone"), "1101/ / |1101/ /00");
        EXPECT_EQ(EntrySides(s, t, "kept"), "1102/01/ |1101/02/ ");
    }
    // Exactly one log row per deleted sub-account.
    ASSERT_EQ(s.Count("SELECT COUNT(*) FROM HOJOLOG"), logsBefore + 1);
    // The newest log row carries the deleted row's REC and all of its fields, OPCODE included.
    EXPECT_EQ(s.Line("SELECT REC, KCODE, HCODE, HKANA, HNAME, TAX_LCODE, BPFLG, SIME, GENDO, ADDRESS, BANK, OPCODE"
                     "  FROM HOJOLOG WHERE LOGREC = (SELECT MAX(LOGREC) FROM HOJOLOG)"),
              rec + "|1101|01|ホンテン|本店金庫|3|B|20|150000|東京都千代田区|みどり銀行|10001");
    // GEN_ID with step 0 reads the generator without advancing it. Equality shows the log number
    // was taken from HOJOLOG_REC_GEN.
    EXPECT_EQ(s.Value("SELECT MAX(LOGREC) FROM HOJOLOG"),
              s.Value("SELECT GEN_ID(HOJOLOG_REC_GEN, 0) FROM RDB$DATABASE"));
}

TEST_F(DictionaryUpdateTest, DictionariesAndAuditItemsNoLongerReferToTheChart)
{
    Session s(Copy());
    // All eight foreign keys on account codes are gone, so the list is empty.
    EXPECT_EQ(s.Lines("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS"
                      " WHERE RDB$CONSTRAINT_NAME IN ('SWKDIC_KAR_KCODE', 'SWKDIC_KAS_KCODE', 'TEKDIC_KAR_KCODE',"
                      "  'TEKDIC_KAS_KCODE', 'TORDIC_KAR_KCODE', 'TORDIC_KAS_KCODE', 'KANSA_ITEM_MOTKCODE',"
                      "  'KANSA_ITEM_TOZKCODE')"),
              std::vector<std::string>{});
    // The department and sub-account references stay.
    EXPECT_EQ(s.Lines("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS"
                      " WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"
                      "   AND RDB$RELATION_NAME IN ('SWKDIC', 'TEKDIC', 'TORDIC', 'KANSA_ITEM') ORDER BY 1"),
              (std::vector<std::string>{"KANSA_ITEM_MOTBCODE", "KANSA_ITEM_MOTHCODE", "KANSA_ITEM_MOTO",
                                        "KANSA_ITEM_SIWAKE", "KANSA_ITEM_TOZBCODE", "KANSA_ITEM_TOZHCODE",
                                        "TEKDIC_KAS_BCODE", "TORDIC_KAS_BCODE"}));
    // An entry may name an account the chart does not hold.
    s.Exec("INSERT INTO TEKDIC (TEKCODE, TEXT, KAR_KCODE, KAS_KCODE) VALUES (0, 'x', '0000', '0001')");
    // The insert above succeeds and keeps both codes, though neither is in the chart.
    EXPECT_EQ(s.Line("SELECT KAR_KCODE, KAS_KCODE FROM TEKDIC WHERE TEXT = 'x'"), "0000|0001");
}

struct StartMonthCase {
    int kaisino;
    int mnum;  // the period the opening balance is written to
};

// gtest uses this to name each parameter case in its output.
void PrintTo(const StartMonthCase& c, std::ostream* os)
{
    *os << "KAISINO " << c.kaisino << " -> MNUM " << c.mnum;
}

// Reuses DictionaryUpdateTest's Copy for each start-month case.
class OpeningBalanceTest : public DictionaryUpdateTest, public ::testing::WithParamInterface<StartMonthCase> {};

// The opening balance of a key lands in that key's past balance of the
// period before the start month, and nowhere else.
TEST_P(OpeningBalanceTest, OpeningBalanceBecomesThePreviousPeriodsBalanceOfTheKey)
{
    const StartMonthCase& c = GetParam();
    Session s(Copy());
    // The start month is set first because the trigger reads it when the opening balance is
    // written.
    s.Exec("UPDATE ACCDEF1 SET KAISINO = " + std::to_string(c.kaisino) + " WHERE REC = 1");
    // This insert writes 300 for department '00'. The single expected row shows that an insert
    // leaves no past balance.
    s.Exec("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KAISIZAN) VALUES (' ', '1101', ' ', '00', 300)");
    s.Exec(
        "UPDATE KAMOKU_SZ SET KAISIZAN = 1234.5 WHERE SCODE = ' ' AND KCODE = '1101' AND HCODE = ' ' AND BCODE = ' '");

    // Exactly one non-zero past balance is expected, on the blank department key at the case's
    // period.
    EXPECT_EQ(s.Lines("SELECT BCODE, MNUM, NUKIZAN FROM KAMOKU_PZ WHERE KCODE = '1101' AND NUKIZAN <> 0"
                      " ORDER BY BCODE, MNUM"),
              (std::vector<std::string>{" |" + std::to_string(c.mnum) + "|1234.5"}));
}

// Months 1–3 map to KAISINO−1, 4–6 to KAISINO, 7–9 to KAISINO+1 and 10–12 to KAISINO+2, so periods
// 3, 7 and 11 never appear; 7 gives 8. The out-of-range values 0 and 13 both write to period 0.
INSTANTIATE_TEST_SUITE_P(StartMonths, OpeningBalanceTest,
                         ::testing::Values(StartMonthCase{1, 0}, StartMonthCase{2, 1}, StartMonthCase{3, 2},
                                           StartMonthCase{4, 4}, StartMonthCase{5, 5}, StartMonthCase{6, 6},
                                           StartMonthCase{7, 8}, StartMonthCase{8, 9}, StartMonthCase{9, 10},
                                           StartMonthCase{10, 12}, StartMonthCase{11, 13}, StartMonthCase{12, 14},
                                           StartMonthCase{0, 0}, StartMonthCase{13, 0}));

TEST_F(DictionaryUpdateTest, OpeningBalanceTriggerLeavesRetainedEarningsAndOtherChangesAlone)
{
    Session s(Copy());
    // This is a precondition: the master maps the retained-earnings name to 3302.
    ASSERT_EQ(s.Value("SELECT CODE FROM SYSKMKCODEINF('繰越利益剰余金')"), "3302");
    s.Exec("UPDATE KAMOKU_SZ SET KAISIZAN = 5000 WHERE KCODE = '3302' AND HCODE = ' ' AND BCODE = ' '");
    // An opening balance on retained earnings writes no past balance.
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM KAMOKU_PZ WHERE KCODE = '3302' AND NUKIZAN <> 0"), 0);

    // A past balance entered by hand stays when the row changes in anything
    // but its opening balance.
    s.Exec(
        "UPDATE KAMOKU_PZ SET NUKIZAN = 77 WHERE SCODE = ' ' AND KCODE = '1102' AND HCODE = ' ' AND BCODE = ' '"
        " AND MNUM = 0");
    // This changes a column other than KAISIZAN, so the trigger must leave the hand-entered 77
    // alone.
    s.Exec("UPDATE KAMOKU_SZ SET HAIBUN01 = 40 WHERE KCODE = '1102' AND HCODE = ' ' AND BCODE = ' '");
    EXPECT_EQ(s.Value("SELECT NUKIZAN FROM KAMOKU_PZ WHERE SCODE = ' ' AND KCODE = '1102' AND HCODE = ' '"
                      " AND BCODE = ' ' AND MNUM = 0"),
              "77");
    // Clearing the opening balance clears the past balance.
    s.Exec("UPDATE KAMOKU_SZ SET KAISIZAN = NULL WHERE KCODE = '1102' AND HCODE = ' ' AND BCODE = ' '");
    // Setting the opening balance to null writes 0, not null, to the past balance.
    EXPECT_EQ(s.Value("SELECT NUKIZAN FROM KAMOKU_PZ WHERE SCODE = ' ' AND KCODE = '1102' AND HCODE = ' '"
                      " AND BCODE = ' ' AND MNUM = 0"),
              "0");
}

TEST_F(DictionaryUpdateTest, BlueReturnTablesAndColumnsAreThereEmpty)
{
    Session s(Copy());
    struct Table {
        const char* name;
        const char* columns;
    };
    // The column lists are in field-position order and are compared as one comma-joined string, so
    // both the names and the order must match.
    const Table tables[] = {
        {"AO_SINKOKU",
         "REC,ZEIRISI_ADD1,ZEIRISI_ADD2,ZEIRISI_SIMEI1,ZEIRISI_SIMEI2,ZEIRISI_TEL,GYOUSHUKUBUN,KURIIRE1,KURIIRE2,"
         "KURIIRE3,KURIIRE4,KURIIRE5,HASUU,KOUJOKUBUN,KOUJO6,KOUJO7,KOUJO8,KOUJO9,FUSAIRISI,HIZUKE,KISHU,KIMATU,"
         "YOUSI,COLOR,WAKU"},
        {"AO_URIAGE", "REC,URIAGE,SIIRE"},
        {"AO_KYUUYO", "REC,NUMBER,SENJYU,SIMEI,TUZUKIGARA,NENREI,TUKISUU,KYUUYO,SHOUYO,GOUKEI,GENSEN"},
        {"AO_TIDAI", "REC,SIHARAISAKI1,SIHARAISAKI2,BUKKEN1,BUKKEN2,KENRI,KOUSIN,TINRYOU,KEIHI"},
        {"AO_RISI", "REC,SIHARAISAKI1,SIHARAISAKI2,KIMARU,RISI,KEIHI"},
        {"AO_HOUSHU", "REC,SIHARAISAKI1,SIHARAISAKI2,HOUSHU,KEIHI,GENSEN"},
        {"AO_NOTE", "REC,MEMO"},
        {"AO_FUDOUSAN",
         "REC,NUMBER,KUBUN,YOUTO,SHOZAITI,TINSYAKU,KAISI,SHUURYOU,MENSEKI,GETUGAKU,NENGAKU,REIKIN,KENRIKIN,"
         "KOUSINRYOU,MEIGIRYOU,SIKIKIN"},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        std::string columns;
        // The comma is added only between names, giving the same form as the expected lists.
        for (const std::string& c : s.Lines("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"
                                            " WHERE RDB$RELATION_NAME = '" +
                                            std::string(t.name) + "' ORDER BY RDB$FIELD_POSITION"))
            columns += (columns.empty() ? "" : ",") + c;
        EXPECT_EQ(columns, t.columns);
        EXPECT_EQ(s.Count("SELECT COUNT(*) FROM " + std::string(t.name)), 0);
        // The primary key's index segment must be REC.
        EXPECT_EQ(s.Line("SELECT TRIM(I.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C"
                         " JOIN RDB$INDEX_SEGMENTS I ON I.RDB$INDEX_NAME = C.RDB$INDEX_NAME"
                         " WHERE C.RDB$RELATION_NAME = '" +
                         std::string(t.name) + "' AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                  "REC");
    }

    // Defaults, the computed total and texts of both kinds.
    s.Exec(
        "INSERT INTO AO_SINKOKU (REC, ZEIRISI_ADD1, ZEIRISI_TEL) VALUES (1, '東京都中央区銀座一丁目', '03-1234-5678')");
    // Defaults apply: GYOUSHUKUBUN, HASUU, KOUJOKUBUN and YOUSI are 0, COLOR and WAKU are 1, and
    // KURIIRE1 has none, so it shows as null. Kanji, digits and a hyphen come back as written.
    EXPECT_EQ(s.Line("SELECT ZEIRISI_ADD1, ZEIRISI_TEL, GYOUSHUKUBUN, HASUU, KOUJOKUBUN, YOUSI, COLOR, WAKU, KURIIRE1"
                     " FROM AO_SINKOKU"),
              "東京都中央区銀座一丁目|03-1234-5678|0|0|0|0|1|1|<null>");
    s.Exec(
        "INSERT INTO AO_KYUUYO (REC, SIMEI, TUZUKIGARA, KYUUYO, SHOUYO) VALUES (1, '山田花子', '妻', 1800000, 300000.5)");
    // GOUKEI is computed as KYUUYO + SHOUYO: 1800000 + 300000.5 = 2100000.5. The numeric columns
    // left out read 0.
    EXPECT_EQ(s.Line("SELECT NUMBER, SENJYU, SIMEI, TUZUKIGARA, NENREI, TUKISUU, GOUKEI FROM AO_KYUUYO"),
              "0|0|山田花子|妻|0|0|2100000.5");

    // Every EXTERKS row must have both blue-return balances at zero.
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM EXTERKS"), s.Count("SELECT COUNT(*) FROM EXTERKS"
                                                               " WHERE AO_KISHUZAN = 0 AND AO_KIMATUZAN = 0"));
    // This guards against an empty EXTERKS, which would make the check above pass without meaning
    // anything.
    EXPECT_GT(s.Count("SELECT COUNT(*) FROM EXTERKS"), 0);
    // KESSAN has the single row REC 1, with the new switch at its default 0.
    EXPECT_EQ(s.Line("SELECT REC, CHUKI_TITLEPRINT FROM KESSAN"), "1|0");
}

// The script as the unit writes it for the data folder of SystemDef.
class DictionaryScriptTest : public updtest::UpdateDbTest {
protected:
    // Removes the current company file, then copies the version's master into SystemDef.DataDir as
    // qhacc.fdb.
    void UseCompanyAt(const std::string& version)
    {
        fs::remove(CompanyDbPath());
        CopyCompanyMaster(CompanyMaster(version), SystemDef.DataDir);
    }
    // The script's lines in UTF-8 (the data folder's path is plain ASCII).
    static std::vector<std::string> Lines(const std::string& cp932Text)
    {
        // The unit's script is CP932 text; it is converted so it can be compared with UTF-8
        // literals.
        const std::string text = cp932::ToUtf8(cp932Text);
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Lines split on CRLF only; a last piece without a closing CRLF is dropped.
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    static std::ptrdiff_t IndexOf(const std::vector<std::string>& lines, const std::string& line)
    {
        const auto found = std::find(lines.begin(), lines.end(), line);
        // Returns the zero-based index of the first match, or -1 when the line is absent.
        return found == lines.end() ? -1 : found - lines.begin();
    }
};

TEST_F(DictionaryScriptTest, NotesTitleSwitchIsWrittenOnlyWhenTheDatabaseLacksIt)
{
    const std::vector<std::string> block{
        "/* KESSANテーブルへ注記表タイトル印字区分を追加 */",
        "ALTER TABLE KESSAN",
        "ADD CHUKI_TITLEPRINT INTEGER DEFAULT 0;",
        "UPDATE KESSAN SET CHUKI_TITLEPRINT=0 WHERE REC=1;",
        "COMMIT;",
    };
    // A 0.1.4 database lacks CHUKI_TITLEPRINT, so the script must add it.
    UseCompanyAt("0.1.4");
    // The script is generated from the database as it stands. After three opening lines come eight
    // DROP CONSTRAINT lines, one per account key, then SET TERM.
    std::vector<std::string> lines = Lines(z5UserDbUpdate015::Script().Text());
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[3], "/* 辞書テーブルの参照整合性の変更 */");
    EXPECT_EQ(lines[4], "ALTER TABLE \"SWKDIC\"    DROP  CONSTRAINT \"SWKDIC_KAR_KCODE\" ;");
    EXPECT_EQ(lines[11], "ALTER TABLE \"KANSA_ITEM\"    DROP  CONSTRAINT \"KANSA_ITEM_TOZKCODE\" ;");
    EXPECT_EQ(lines[12], "SET TERM ^ ;");
    // The first "COMMIT ;" ends the block written under SET TERM. The notes block must follow it
    // directly, and the blue-return section must come right after the notes block's five lines.
    const std::ptrdiff_t commit = IndexOf(lines, "COMMIT ;");
    const std::ptrdiff_t notes = IndexOf(lines, block.front());
    const std::ptrdiff_t blue = IndexOf(lines, "/* 青色決算書用テーブル作成 */");
    ASSERT_GT(commit, 0);
    EXPECT_EQ(lines[commit - 1], "SET TERM ; ^");
    ASSERT_EQ(notes, commit + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + notes, lines.begin() + notes + 5), block);
    EXPECT_EQ(blue, notes + 5);

    // Once the column exists, a new script leaves out the whole notes block and puts the
    // blue-return section straight after the commit.
    Session(CompanyDbPath()).Exec("ALTER TABLE KESSAN ADD CHUKI_TITLEPRINT INTEGER DEFAULT 0");
    lines = Lines(z5UserDbUpdate015::Script().Text());
    EXPECT_EQ(IndexOf(lines, block.front()), -1);
    EXPECT_EQ(IndexOf(lines, "ADD CHUKI_TITLEPRINT INTEGER DEFAULT 0;"), -1);
    EXPECT_EQ(IndexOf(lines, "/* 青色決算書用テーブル作成 */"), IndexOf(lines, "COMMIT ;") + 1);
}

TEST_F(DictionaryScriptTest, ADatabaseWithTheSwitchKeepsItsValueAndGetsTheRest)
{
    UseCompanyAt("0.1.4");
    Session(CompanyDbPath()).Exec("ALTER TABLE KESSAN ADD CHUKI_TITLEPRINT INTEGER DEFAULT 0");
    // A value of 1 shows whether the update resets the switch.
    Session(CompanyDbPath()).Exec("UPDATE KESSAN SET CHUKI_TITLEPRINT = 1 WHERE REC = 1");
    dbupdate::DatabaseBuildSettings settings = companytest::BuildSettings(folder_);
    // stopAt makes the run end at 0.1.5; report.reached confirms it stopped there.
    settings.stopAt = dbupdate::UpdateVersion{0, 1, 5};
    // Runs the accounting list's pending updates on the company data in SystemDef.DataDir.
    const dbupdate::DatabaseBuildReport report = dbupdate::RunPendingUpdates(
        dbupdate::UpdateListKind::CompanyData, SystemDef.DataDir, GetAccountingUpdateList(), settings);
    ASSERT_TRUE(report.Succeeded()) << report.failedResult;
    EXPECT_EQ(report.reached, (dbupdate::UpdateVersion{0, 1, 5}));

    Session s(CompanyDbPath());
    // The existing switch keeps its value 1.
    EXPECT_EQ(s.Line("SELECT REC, CHUKI_TITLEPRINT FROM KESSAN"), "1|1");
    // Eight AO_ tables, the same eight the blue-return test checks.
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'AO_'"), 8);
    // The department-delete trigger is installed even though the notes block was skipped.
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'BUMONMST_BEFORE_DELETE'"), 1);
}

}  // namespace
