// Merged data and its distributed children, over a real system database and
// real company databases made by the project's updates.

#include "dataselect/flows/GassanDataCtl.h"

#include "dataselect/DataListAccess.h"
#include "dataselect/DataListStoreFixture.h"
#include "dataselect/screens/DataSentakuProgramAdapter.h"
#include "platform/IniFile.h"
#include "support/CompanyDbStatements.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The control as the selection screen makes it: stand-alone, on the data
// module's company connection, reading the merged data through the
// program's accounting information.
std::unique_ptr<TGassanDataCtl> MergedControl(ICompanyDataLink& company)
{
    // A fresh control is made on each call, so the facility cases below can each get one of their
    // own without state carried over from the fixture's control.
    return std::make_unique<TGassanDataCtl>(db::ConnectionMode::StandAlone, "", company, ProgramGassanDataFacts);
}

struct FolderNameCase {
    std::vector<std::string> subFolders;
    std::int32_t step;
    std::string expected;  // "!" the limit's error
};

// gtest finds this overload by argument lookup and prints a failing case as, for example, "001 003
// abc +1 -> 004" instead of the struct's bytes.
void PrintTo(const FolderNameCase& c, std::ostream* out)
{
    for (const std::string& name : c.subFolders)
        *out << name << " ";
    *out << "+" << c.step << " -> " << c.expected;
}

class NextGassanFolderNameTest : public ::testing::TestWithParam<FolderNameCase> {};

TEST_P(NextGassanFolderNameTest, IsTheHighestNumberedSubFolderPlusTheStep)
{
    const FolderNameCase& c = GetParam();
    const testsupport::UniqueFolder own("gassan-names");
    const fs::path& folder = own.Path();
    for (const std::string& name : c.subFolders)
        fs::create_directories(folder / name);
    // The plain file "123" would make the first case answer "124" if files counted, so its "004"
    // shows that only subfolders are read.
    std::ofstream(folder / "123") << "a file, not a folder";
    // The "!" case must throw std::runtime_error carrying the limit's message; every other case
    // compares the returned name.
    if (c.expected == "!") {
        try {
            NextGassanFolderName(folder.string(), c.step);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("作成できるフォルダ名は[999]までです。", e.what());
        }
    } else {
        EXPECT_EQ(c.expected, NextGassanFolderName(folder.string(), c.step));
    }
    fs::remove_all(folder);
}

// Worked cases: the highest numeric folder plus the step, zero-padded to three digits. "003"+1
// gives "004" with "abc" ignored, none gives "001", "00"+2 gives "002", "7"+1 gives "008", "998"+1
// reaches "999", and "999"+1 passes the limit.
INSTANTIATE_TEST_SUITE_P(Cases, NextGassanFolderNameTest,
                         ::testing::Values(FolderNameCase{{"001", "003", "abc"}, 1, "004"},
                                           FolderNameCase{{}, 1, "001"}, FolderNameCase{{"abc", "00"}, 2, "002"},
                                           FolderNameCase{{"7"}, 1, "008"}, FolderNameCase{{"998"}, 1, "999"},
                                           FolderNameCase{{"999"}, 1, "!"}));

TEST(NextGassanFolderNameMissing, AMissingFolderGivesNoName)
{
    // A folder that does not exist gives an empty name, not an error and not "001".
    EXPECT_EQ("", NextGassanFolderName((fs::temp_directory_path() / "no-such-gassan-folder").string(), 1));
}

// A merged data set "0004" of the data list, with a real company database
// that holds a journal entry, balances, an earlier year's journal row,
// counters and an audit lock.
class GassanDataCtlTest : public datalisttest::DataListStoreTest {
protected:
    void SetUp() override
    {
        DataListStoreTest::SetUp();
        InstallDataModuleServices(*DM);
        // Entry 4 of the data list names the merged folder before the control is made, so the
        // control's list entry 4 finds it.
        Row(4, "合算本社", 1, Merged(), 0, 1);
        // The control's data-list store works on the data module.
        control_ = MergedControl(company_);
    }
    void TearDown() override
    {
        // The control goes first, while the data module's services it may still reach are set;
        // they are cleared only after it.
        control_.reset();
        DM->DataFolderState = nullptr;
        DM->DataListAccess = nullptr;
        DM->ServerFiles = nullptr;
        DataListStoreTest::TearDown();
    }

    std::string Merged() const { return (folder_ / "data" / "0004").string(); }

    // The master database is copied in, then ACCDEF1 row 1 gets an audit lock, its date and SITEN
    // as given, and ACCREG is marked as merged data (kind 1), the setting being inserted when the
    // master lacks it.
    void PutMergedData(dbtest::DataKind kind = dbtest::DataKind::Corporation, int siten = 0)
    {
        fs::create_directories(Merged());
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile("", kind), fs::path(Merged()) / "qhacc.fdb");
        OnData(Merged(), [siten](Exec exec) {
            exec("UPDATE ACCDEF1 SET KANSA_LOCK=1,KANSA_DATE='2024/06/30',SITEN=" + std::to_string(siten) +
                 " WHERE REC=1");
            exec(
                "UPDATE OR INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES('基本設定','合算データ区分','整数','1') "
                "MATCHING (AGROUP,ACODE)");
        });
    }
    // A journal entry of two sides, posted by the journal's triggers, and
    // what else a used data set holds.
    void UseMergedData()
    {
        // Debit and credit are the lowest and highest account code of the blank facility,
        // sub-account and department balance rows, so the two sides differ whenever that set holds
        // two codes.
        const std::string where = " FROM KAMOKU_SZ WHERE SCODE=' ' AND HCODE=' ' AND BCODE=' '";
        const std::string debit = Value(Merged(), "SELECT MIN(KCODE)" + where);
        const std::string credit = Value(Merged(), "SELECT MAX(KCODE)" + where);
        OnData(Merged(), [&](Exec exec) {
            // Rows 1 and 2 form one entry (SWKREC and SWKNO 1), side 1 and side 2, each 1000.
            for (const auto& [rec, side, code] : {std::tuple{1, 1, debit}, std::tuple{2, 2, credit}})
                exec(
                    "INSERT INTO SIWAKE (REC,SWKREC,SWKNO,DELFLG,TAISHAKU,SCODE,KCODE,HCODE,BCODE,MNUM,TAXUH,NUK,ZEI) "
                    "VALUES (" +
                    std::to_string(rec) + ",1,1,0," + std::to_string(side) + ",' ','" + code + "',' ',' ',1,0,1000,0)");
            // The opening balance, the earlier years' rows and the non-zero generators (1, 7, 3)
            // give the child test something to see reset to 0.
            exec("UPDATE KAMOKU_SZ SET KAISIZAN=500 WHERE KCODE='" + debit + "'");
            exec("INSERT INTO KAKOSIWAKE1 (REC,SWKREC,TAISHAKU) VALUES (1,1,1)");
            exec("INSERT INTO KAKOSIWAKE2 (REC,SWKREC,TAISHAKU) VALUES (1,1,1)");
            exec("SET GENERATOR SIWAKE_REC_GEN TO 1");
            exec("SET GENERATOR SIWAKE05_GEN TO 7");
            exec("SET GENERATOR KSSISAN_GEN TO 3");
        });
    }

    using Exec = const std::function<void(const std::string&)>&;
    static void OnData(const std::string& folder, const std::function<void(Exec)>& work)
    {
        dbtest::ExecOnCompanyDb(folder, work);
    }
    static std::string Value(const std::string& folder, const std::string& sql)
    {
        return dbtest::SingleFromCompanyDb(folder, sql);
    }

    TGassanDataCtl& Activated()
    {
        // The path is given with a trailing slash, yet the first test expects GassanData().Path
        // without it.
        control_->SetGassanPath(Merged() + "/");
        control_->SetGassanListEntry(4);
        control_->SetGassanActive(true);
        return *control_;
    }

    TDataModuleCompanyLink company_;
    std::unique_ptr<TGassanDataCtl> control_;
};

TEST_F(GassanDataCtlTest, ANewChildIsAnEmptiedCopyMarkedAsAChildAndRegisteredUnderTheNextNumber)
{
    PutMergedData();
    UseMergedData();
    TGassanDataCtl& control = Activated();
    EXPECT_TRUE(control.Children().empty());
    EXPECT_EQ(Merged(), control.GassanData().Path);
    // With no children yet the next child number for step 1 is 0.
    EXPECT_EQ(0, control.NextGassanChildNumber(1));

    ASSERT_TRUE(control.MakeBunsanData(""));
    const std::string child = Merged() + "/001";
    ASSERT_TRUE(fs::exists(child + "/qhacc.fdb"));
    struct Expectation {
        const char* sql;
        const char* value;
    };
    // Every count, total and generator in the child is 0, the audit lock is off, the data kind is
    // 10 (a child) and its child count is 0.
    const std::vector<Expectation> emptied = {
        {"SELECT COUNT(*) FROM SIWAKE", "0"},
        {"SELECT COUNT(*) FROM KAKOSIWAKE1", "0"},
        {"SELECT COUNT(*) FROM KAKOSIWAKE2", "0"},
        {"SELECT COUNT(*) FROM KS_SISAN", "0"},
        {"SELECT COUNT(*) FROM KAMOKU_MS WHERE KAR_NUK<>0 OR KAS_NUK<>0 OR KAR_TAX<>0 OR KAS_TAX<>0", "0"},
        {"SELECT COUNT(*) FROM KAMOKU_SZ WHERE KAISIZAN<>0", "0"},
        {"SELECT COUNT(*) FROM KAMOKU_TAX WHERE KAR<>0 OR KAS<>0", "0"},
        {"SELECT COALESCE(SUM(SIWAKECOUNT),0) FROM SISETUMST", "0"},
        {"SELECT GEN_ID(SIWAKE_REC_GEN,0) FROM RDB$DATABASE", "0"},
        {"SELECT GEN_ID(SIWAKE05_GEN,0) FROM RDB$DATABASE", "0"},
        {"SELECT GEN_ID(KSSISAN_GEN,0) FROM RDB$DATABASE", "0"},
        {"SELECT KANSA_LOCK FROM ACCDEF1 WHERE REC=1", "0"},
        {"SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='合算データ区分'", "10"},
        {"SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='合算データ数'", "0"},
    };
    for (const Expectation& e : emptied)
        EXPECT_EQ(e.value, Value(child, e.sql)) << e.sql;
    // The default of -1 makes a missing ini file or key fail rather than pass.
    EXPECT_EQ(1, IniFile(child + "/qhacc.ini").ReadInteger("DATASTS", "STATUS", -1)) << "the child is left free";
    // The merged data itself keeps what it holds.
    EXPECT_EQ("2", Value(Merged(), "SELECT COUNT(*) FROM SIWAKE"));
    // emptied[4] is the KAMOKU_MS totals query, which must be non-zero in the merged data and zero
    // in the child.
    EXPECT_NE("0", Value(Merged(), emptied[4].sql)) << "the journal's triggers posted the entry";
    EXPECT_EQ("1", Value(Merged(), "SELECT KANSA_LOCK FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ("7", Value(Merged(), "SELECT GEN_ID(SIWAKE05_GEN,0) FROM RDB$DATABASE"));

    // The first child of data without children is number 1; the next one
    // goes one above the highest.
    EXPECT_EQ("1|10|" + child, Single("SELECT ROWNO||'|'||GASSAN||'|'||PASNAME FROM CHILD_DATALIST WHERE REC=4"));
    ASSERT_TRUE(control.MakeBunsanData(""));
    EXPECT_EQ("2|" + Merged() + "/002",
              Single("SELECT ROWNO||'|'||PASNAME FROM CHILD_DATALIST WHERE REC=4 AND ROWNO=2"));
    // Making children leaves the data module's company database disconnected.
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
}

TEST_F(GassanDataCtlTest, AChildThatCannotBeMadeLeavesNoFolderAndNoRow)
{
    // The merged folder holds no data to copy.
    fs::create_directories(Merged());
    TGassanDataCtl& control = Activated();
    EXPECT_FALSE(control.MakeBunsanData(""));
    EXPECT_FALSE(fs::exists(Merged() + "/001"));
    EXPECT_EQ("0", Single("SELECT COUNT(*) FROM CHILD_DATALIST"));

    // A copy that is no database fails in its initialisation, reported.
    std::ofstream(Merged() + "/qhacc.fdb") << "no database";
    control.SetGassanPath(Merged() + "/other");
    control.SetGassanPath(Merged());
    EXPECT_FALSE(control.MakeBunsanData(""));
    EXPECT_FALSE(fs::exists(Merged() + "/001"));
    EXPECT_EQ("0", Single("SELECT COUNT(*) FROM CHILD_DATALIST"));
    // The second failure is reported to the user through the presenter; both attempts leave
    // neither folder nor row behind.
    EXPECT_FALSE(presenter.shown.empty());
}

TEST_F(GassanDataCtlTest, ChildrenAreTheNumberedSubFoldersNamedByFacilityWhenTheDataHasFacilities)
{
    struct Case {
        dbtest::DataKind kind;
        int siten;
        std::vector<std::string> folders;  // the children listed, by folder name below the merged folder
        std::vector<std::string> names;
    };
    // Over the same four subfolders, the listing depends on the data's kind and SITEN: corporation
    // data without facilities lists three-digit folders without names, with SITEN 1 two-digit
    // folders named by their folder, and medical data lists "000" as well.
    const std::vector<Case> cases = {
        {dbtest::DataKind::Corporation, 0, {"001", "007"}, {"", ""}},
        {dbtest::DataKind::Corporation, 1, {"01", "07"}, {"01", "07"}},
        {dbtest::DataKind::Medical, 0, {"000", "001", "007"}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dbtest::DataKindName(c.kind) + std::string(" siten ") + std::to_string(c.siten));
        // Each case starts from an empty merged folder and its own control, so nothing listed
        // earlier leaks in.
        fs::remove_all(Merged());
        PutMergedData(c.kind, c.siten);
        for (const char* name : {"00", "001", "7", "abc"})
            fs::create_directories(fs::path(Merged()) / name);
        const std::unique_ptr<TGassanDataCtl> made = MergedControl(company_);
        TGassanDataCtl& control = *made;
        control.SetGassanPath(Merged());
        control.SetGassanListEntry(4);
        control.SetGassanActive(true);
        std::vector<std::string> folders, names;
        std::vector<int> numbers;
        for (const TGassanChildDataRec& child : control.Children()) {
            folders.push_back(fs::path(child.Folder).filename().string());
            names.push_back(child.Name);
            numbers.push_back(child.Number);
            EXPECT_EQ(4, child.REC);
        }
        EXPECT_EQ(c.folders, folders);
        EXPECT_EQ(c.names, names);
        std::vector<int> positions;
        for (std::size_t i = 0; i < c.folders.size(); ++i)
            positions.push_back(static_cast<int>(i) + 1);
        // Number is the 1-based position in the listing, whatever the folder's name.
        EXPECT_EQ(positions, numbers);
        EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    }
}

TEST_F(GassanDataCtlTest, TheSettingsCountNoChildrenForNormalAndChildData)
{
    PutMergedData();
    TGassanDataCtl& control = Activated();
    struct Case {
        int kind, count;
        const char* stored;
    };
    // Kinds 1 and 2 store the count given; kind 10 (child) and kind 0 (normal) store 0 whatever
    // count is passed, for example 4 and 2 here.
    for (const Case& c : {Case{1, 3, "3"}, Case{2, 5, "5"}, Case{10, 4, "0"}, Case{0, 2, "0"}}) {
        ASSERT_TRUE(control.WriteGassanSettings(c.kind, c.count));
        EXPECT_EQ(std::to_string(c.kind),
                  Value(Merged(), "SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='合算データ区分'"));
        EXPECT_EQ(c.stored,
                  Value(Merged(), "SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='合算データ数'"));
    }
}

}  // namespace

namespace {

TEST_F(GassanDataCtlTest, AMedicalChildByFacilityKeepsOnlyTheBlankFacilityAndItsOwn)
{
    // Medical data with SITEN 1 keeps facilities, so a child is made per facility code.
    PutMergedData(dbtest::DataKind::Medical, 1);
    // Facilities 00, 01 and 02 exist, and one balance row with sub-account ZZ exists only under
    // the blank facility.
    OnData(Merged(), [](Exec exec) {
        for (const char* code : {"00", "01", "02"})
            exec(std::string("UPDATE OR INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('") + code + "', '施設" + code +
                 "') MATCHING (SCODE)");
        // A balance key that only the blank facility has.
        exec(
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) "
            "SELECT FIRST 1 ' ', KCODE, 'ZZ', ' ' FROM KAMOKU_SZ WHERE SCODE=' '");
    });
    const std::string alone = "SELECT COUNT(*) FROM KAMOKU_SZ WHERE SCODE=' ' AND HCODE='ZZ'";
    ASSERT_EQ("1", Value(Merged(), alone));
    TGassanDataCtl& control = Activated();
    // "01" is made first and "00" second; Children().back() is the one just made each time.
    for (const std::string code : {"01", "00"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(control.MakeBunsanData(code));
        const std::string child = Merged() + "/" + code;
        // Each child keeps only the blank facility and its own code, listed in code order, for
        // example " |01".
        EXPECT_EQ(" |" + code,
                  Value(child, "SELECT LIST(SCODE, '|') FROM (SELECT SCODE FROM SISETUMST ORDER BY SCODE)"));
        EXPECT_EQ(code, control.Children().back().Name);
        // Only the common facility's child drops the blank facility's
        // balance rows that no facility shares.
        EXPECT_EQ(code == "00" ? "0" : "1", Value(child, alone));
    }
}

}  // namespace
