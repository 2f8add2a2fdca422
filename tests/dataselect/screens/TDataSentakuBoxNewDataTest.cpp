// Making new data in a blank row of the data server's list (F3 in the
// client/server and server-based modes): the folder made on the test's
// private server with its file procedures, the row locked for this
// operator while the basic-settings program runs, and the place as the
// program's answer leaves it. The basic-settings program belongs to
// another product; the test's launcher stands in for it, looks at the
// place while it "runs", and makes real company data when it answers 1.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"
#include "dataselect/screens/DataSentakuServer.h"

#include "foundation/companydata/DataInfomation.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/AppInfo.h"
#include "support/SystemDbStatements.h"

#include <fstream>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int BlankRec = 2;
constexpr const char* NewCompany = "株式会社新緑";
constexpr const char* RegisteredName = "新緑の本店";

enum class Before { NoFolder, EmptyFolder };

struct NewDataCase {
    int mode;
    int place;              // 0 the standard place (DATALIST), else a named place (DATALIST_EX)
    int answer;             // the basic-settings program's answer
    Before before;          // the blank row's folder before F3
    bool programMakesData;  // the program leaves a company database in the folder
    bool folderStays;
    const char* name;  // the row's name afterwards, in the list and on the screen
};

std::ostream& operator<<(std::ostream& out, const NewDataCase& c)
{
    return out << "mode " << c.mode << ", place " << c.place << ", answer " << c.answer
               << (c.before == Before::NoFolder ? ", no folder" : ", empty folder")
               << (c.programMakesData ? ", data made" : "");
}

class NewDataServerTest : public dstest::MaintenanceScreenTest, public ::testing::WithParamInterface<NewDataCase> {
protected:
    void SetUp() override
    {
        MaintenanceScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        dstest::MoveWorldOntoServer(folder_, Root());
        AppInfo.Zaimu.DataListCnt = 3;
        dbtest::ExecOnSystemDb("DELETE FROM DATAPLACEMAN");
        savedLauncher_ = ProcessLauncherHook;
    }
    void TearDown() override
    {
        ProcessLauncherHook = savedLauncher_;
        MaintenanceScreenTest::TearDown();
    }

    fs::path Root() const { return folder_ / "srv" / "data"; }
    std::string PlaceFolder(int place, int rec) const
    {
        const std::string root = place == 0 ? Root().string() : Root().string() + "0" + std::to_string(place);
        return root + "/000" + std::to_string(rec);
    }
    static std::string TableOf(int place) { return place == 0 ? "DATALIST" : "DATALIST_EX"; }
    static std::string WhereOf(int place, int rec)
    {
        return " WHERE REC=" + std::to_string(rec) +
               (place == 0 ? std::string() : " AND DATAPLACEREC=" + std::to_string(place));
    }
    static std::string Column(const char* column, int place, int rec)
    {
        return dbtest::SingleFromSystemDb(
            std::string("SELECT ") + column + " FROM " + TableOf(place) + WhereOf(place, rec), "<none>");
    }
    // What the basic-settings program does with the row it was given: the
    // company's data in the folder and its name in the row.
    static void RegisterNewData(int place, const std::string& folder)
    {
        dstest::DataSentakuWorld::PutCompanyData(folder, {NewCompany, "N2", 1, 3});
        dbtest::ExecOnSystemDb("UPDATE " + TableOf(place) + " SET ENTTEXT='" + RegisteredName + "',SHOUGOU='" +
                               NewCompany + "',DATATYPE=1,VER_MAJOR=15,VER_TEXT='15版',NENDO=3" +
                               WhereOf(place, BlankRec));
    }

private:
    TProcessLauncherHook savedLauncher_;
};

TEST_P(NewDataServerTest, F3MakesTheFolderLocksTheRowWhileTheProgramRunsAndPutsThePlaceBackAfterwards)
{
    const NewDataCase& c = GetParam();
    ConnectionMode = static_cast<std::uint8_t>(c.mode);
    // Row 2 of the standard place is named data: in a named place the same
    // number is another data set, which the creation must not touch.
    dbtest::ExecOnSystemDb("UPDATE OR INSERT INTO DATALIST(REC,GROUPID,PASNAME,ENTTEXT) VALUES(" +
                           std::to_string(BlankRec) + ",10000,'" + PlaceFolder(0, BlankRec) + "','" +
                           (c.place == 0 ? "" : "本社") + "') MATCHING (REC)");
    if (c.place != 0) {
        dstest::NameDataPlace(c.place, "第三");
        SystemDef.DataPlaceNo = c.place;
    }
    const std::string folder = PlaceFolder(c.place, BlankRec);
    if (c.before == Before::EmptyFolder)
        fs::create_directories(folder);

    int launched = 0;
    ProcessLauncherHook = [&](const std::string& name, std::int32_t modal, const std::string& lines) -> std::int32_t {
        ++launched;
        EXPECT_EQ("QvKihonWiz", name);
        EXPECT_EQ(1, modal);
        EXPECT_EQ(0u, lines.rfind("DataPath=" + folder + "\rDataListRec=2\rPHandle=", 0)) << lines;
        EXPECT_TRUE(fs::is_directory(folder)) << "the folder is made on the server first";
        EXPECT_FALSE(fs::exists(folder + "/qhacc.ini")) << "the server modes keep no information file";
        EXPECT_EQ("1", Column("DATALOCK", c.place, BlankRec)) << "locked by this operator";
        EXPECT_EQ(QStringLiteral("1"), form_->PerfectGrid1->CellText(RowOf(BlankRec), dstest::Col::colLock))
            << "the screen behind the program shows the lock";
        if (c.place != 0) {
            EXPECT_EQ("0", Column("DATALOCK", 0, BlankRec)) << "the standard place's row of that number";
        }
        // What any other operator sees of the place meanwhile.
        TDataInfomation others;
        others.ConnectionMode = ConnectionMode;
        TDataInfomationRec state;
        others.ReadIniFile(SystemDef.HOSTNAME, folder, state);
        EXPECT_EQ(3, state.STATUS);
        EXPECT_EQ(SystemDef.OPCODE, state.OPCODE);
        if (c.answer == 1)
            RegisterNewData(c.place, folder);
        else if (c.programMakesData)
            dstest::DataSentakuWorld::PutCompanyData(folder, {NewCompany, "N2", 1, 3});
        return c.answer;
    };
    OpenMaintenance();
    ASSERT_GE(RowOf(BlankRec), 0);
    Press(BlankRec, Qt::Key_F3);

    EXPECT_EQ(1, launched);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    EXPECT_EQ(c.folderStays, fs::is_directory(folder));
    if (c.programMakesData) {
        EXPECT_EQ(NewCompany, dstest::CompanyOf(folder));
    }
    EXPECT_EQ("0", Column("DATALOCK", c.place, BlankRec));
    EXPECT_EQ(c.name, Column("ENTTEXT", c.place, BlankRec));
    EXPECT_EQ(QString::fromUtf8(c.name), form_->PerfectGrid1->CellText(RowOf(BlankRec), dstest::Col::colName));
    EXPECT_EQ(0, form_->GetRowRecord(RowOf(BlankRec))->DATALOCK);
    EXPECT_EQ(QStringLiteral("0"), form_->PerfectGrid1->CellText(RowOf(BlankRec), dstest::Col::colLock));
    if (c.place != 0) {
        EXPECT_EQ("本社", Column("ENTTEXT", 0, BlankRec));
        EXPECT_EQ("0", Column("DATALOCK", 0, BlankRec));
    }
}

// A place where the server cannot make the folder (a file stands there)
// is refused before anything is marked or started.
TEST_F(NewDataServerTest, AFolderTheServerCannotMakeIsReportedAndNothingStarts)
{
    dbtest::ExecOnSystemDb("UPDATE OR INSERT INTO DATALIST(REC,GROUPID,PASNAME,ENTTEXT) VALUES(2,10000,'" +
                           PlaceFolder(0, BlankRec) + "','') MATCHING (REC)");
    fs::create_directories(Root());
    std::ofstream(PlaceFolder(0, BlankRec)) << "not a folder";
    int launched = 0;
    ProcessLauncherHook = [&](const std::string&, std::int32_t, const std::string&) {
        ++launched;
        return 1;
    };
    OpenMaintenance();
    Press(BlankRec, Qt::Key_F3);
    EXPECT_EQ(0, launched);
    EXPECT_TRUE(presenter.Shows("データフォルダパスが不正です。\r処理を中止します。"));
    EXPECT_TRUE(fs::is_regular_file(PlaceFolder(0, BlankRec)));
    EXPECT_EQ("0", Column("DATALOCK", 0, BlankRec));
    EXPECT_EQ("", Column("ENTTEXT", 0, BlankRec));
}

INSTANTIATE_TEST_SUITE_P(Answers, NewDataServerTest,
                         ::testing::Values(
                             // Data made: the row as the program registered it (the lock's save
                             // must not write the blank row back over it).
                             NewDataCase{1, 0, 1, Before::NoFolder, true, true, RegisteredName},
                             NewDataCase{2, 0, 1, Before::NoFolder, true, true, RegisteredName},
                             NewDataCase{1, 3, 1, Before::NoFolder, true, true, RegisteredName},
                             // Cancelled, or the program is not there (the launcher answers -1):
                             // the folder made for it goes again.
                             NewDataCase{1, 0, 2, Before::NoFolder, false, false, ""},
                             NewDataCase{1, 0, -1, Before::NoFolder, false, false, ""},
                             NewDataCase{2, 3, -1, Before::NoFolder, false, false, ""},
                             // A folder that was there before, or one that holds data, stays.
                             NewDataCase{1, 0, -1, Before::EmptyFolder, false, true, ""},
                             NewDataCase{2, 0, 2, Before::NoFolder, true, true, NewCompany}),
                         [](const ::testing::TestParamInfo<NewDataCase>& info) {
                             const NewDataCase& c = info.param;
                             return "Mode" + std::to_string(c.mode) + "Place" + std::to_string(c.place) + "Answer" +
                                    (c.answer < 0 ? "Minus" + std::to_string(-c.answer) : std::to_string(c.answer)) +
                                    (c.before == Before::EmptyFolder ? "FolderBefore" : "") +
                                    (c.programMakesData ? "WithData" : "");
                         });

}  // namespace
