// The folders the selection screen's flows make and take away on the data
// places, in every connection mode: the test program's data places are
// this computer's own folders, so what a flow does on the server can be
// looked at.

#include "dataselect/flows/DataAreaAdd.h"
#include "dataselect/flows/DataOverwriteCheck.h"
#include "dataselect/flows/NewDataCreate.h"

#include "DataSentakuTestDoubles.h"
#include "dataselect/DataListStoreFixture.h"
#include "foundation/hooks/HostHooks.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class OverwriteTargetTest : public ::testing::TestWithParam<db::ConnectionMode> {
protected:
    void SetUp() override { folder_ = testsupport::MakeUniqueFolder("overwrite-target"); }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_P(OverwriteTargetTest, AMissingTargetIsMadeInTheModeOfNowAndNeedsNoComparison)
{
    flowtest::TestSelection s;
    s.program.facts.Mode = GetParam();
    const fs::path target = folder_ / "0003";
    TDataInfomationRec source;
    source.SHOUGOU = "復元元";

    EXPECT_EQ(TOverwriteCheck::Clear, TDataOverwriteCheck(s.context).CheckGassanPattern("復元", source, target));
    EXPECT_TRUE(fs::is_directory(target));
    ASSERT_FALSE(s.program.filesModes.empty());
    EXPECT_EQ(GetParam(), s.program.filesModes.back());
    EXPECT_TRUE(s.screen.notices.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, OverwriteTargetTest,
                         ::testing::Values(db::ConnectionMode::StandAlone, db::ConnectionMode::ClientServer,
                                           db::ConnectionMode::ServerBased),
                         [](const ::testing::TestParamInfo<db::ConnectionMode>& info) {
                             return "mode" + std::to_string(db::ModeNumber(info.param));
                         });

// New data in an empty place of a data server whose creation does not end
// in data: the place is put back, and only a folder this run made that
// holds no data goes.
struct PutBackCase {
    const char* name;
    bool folderWasThere;
    bool programLeavesData;  // the program wrote a database before it failed
    bool folderStays;
};

void PrintTo(const PutBackCase& c, std::ostream* out)
{
    *out << c.name;
}

class NewDataPutBackTest : public datalisttest::DataListStoreTest, public ::testing::WithParamInterface<PutBackCase> {
protected:
    void SetUp() override
    {
        DataListStoreTest::SetUp();
        savedLauncher_ = ProcessLauncherHook;
    }
    void TearDown() override
    {
        ProcessLauncherHook = savedLauncher_;
        DataListStoreTest::TearDown();
    }

    TProcessLauncherHook savedLauncher_;
};

TEST_P(NewDataPutBackTest, AFailedCreationTakesAwayOnlyAFolderItMadeThatHoldsNoData)
{
    const PutBackCase& c = GetParam();
    const fs::path place = folder_ / "sys" / "0005";
    Row(5, "");
    if (c.folderWasThere)
        fs::create_directories(place);
    std::vector<std::string> launched;
    ProcessLauncherHook = [&](const std::string& name, std::int32_t, const std::string& lines) {
        launched.push_back(name + "|" + lines.substr(0, lines.find('\r')));
        EXPECT_TRUE(fs::is_directory(place)) << "the program is started on a folder that is there";
        if (c.programLeavesData)
            std::ofstream(place / "qhacc.fdb") << "half made";
        return 3;  // failed
    };

    flowtest::TestSelection s;
    s.program.facts.Mode = db::ConnectionMode::ClientServer;
    s.program.facts.GroupId = datalisttest::Group;
    s.program.facts.OpCode = datalisttest::Group * 10000 + 1;
    s.program.facts.TempDir = (folder_ / "temp").string();
    flowtest::TestRows::Row row;
    row.Entry.Data.REC = 5;
    row.Entry.Data.GROUPID = datalisttest::Group;
    row.Entry.Data.PASNAME = place.string();
    s.rows.rows.push_back(row);

    EXPECT_EQ(3, TNewDataCreate(s.context).Run(0));
    ASSERT_EQ(1u, launched.size());
    EXPECT_EQ("QvKihonWiz|DataPath=" + place.string(), launched[0]);
    EXPECT_EQ(c.folderStays, fs::is_directory(place));
    // The row's lock, the server modes' mark of the creation, is gone again.
    EXPECT_EQ("0", Single("SELECT COALESCE(DATALOCK,0) FROM DATALIST WHERE REC=5"));
}

INSTANTIATE_TEST_SUITE_P(Cases, NewDataPutBackTest,
                         ::testing::Values(PutBackCase{"made_here_empty", false, false, false},
                                           PutBackCase{"there_before", true, false, true},
                                           PutBackCase{"made_here_with_data", false, true, true}),
                         [](const ::testing::TestParamInfo<PutBackCase>& info) {
                             return std::string(info.param.name);
                         });

// A new area of a data server's place: a name the list holds already or a
// folder that is there already on the server is refused with its reason;
// any other plain name is listed.
struct AreaCase {
    const char* name;
    std::string typed;
    bool folderThere;
    bool listed;
    const char* refusal;  // nullptr: the area is added
};

void PrintTo(const AreaCase& c, std::ostream* out)
{
    *out << c.name;
}

class DataAreaAddTest : public datalisttest::DataListStoreTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(DataAreaAddTest, AnAreaIsAddedOnlyUnderAFreeName)
{
    const AreaCase& c = GetParam();
    const fs::path place = folder_ / "server";
    const std::string path = (place / c.typed).string();
    fs::create_directories(place);
    if (c.folderThere)
        fs::create_directories(path);
    if (c.listed)
        Row(12, "登録済み", 1, path);
    flowtest::TestSelection s;
    s.program.facts.Mode = db::ConnectionMode::ServerBased;
    s.program.facts.GroupId = datalisttest::Group;
    s.list.Store().SetListMode(db::ModeNumber(db::ConnectionMode::ServerBased));
    s.list.PlacePath = place.string();

    const bool added = TDataAreaAdd(s.context).Run(c.typed);

    EXPECT_EQ(c.refusal == nullptr, added);
    if (c.refusal) {
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_NE(std::string::npos, presenter.shown[0].Text.find(c.refusal)) << presenter.shown[0].Text;
        EXPECT_EQ(c.listed, s.list.Store().IsDataPathToroku(path));
        EXPECT_EQ(0, s.rows.reloads);
    } else {
        EXPECT_TRUE(presenter.shown.empty());
        EXPECT_TRUE(s.list.Store().IsDataPathToroku(path));
        EXPECT_EQ(1, s.rows.reloads);
    }
    // A refused name leaves the server's folders as they were.
    EXPECT_EQ(c.folderThere, fs::is_directory(path));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataAreaAddTest,
    ::testing::Values(AreaCase{"free", "0010", false, false, nullptr},
                      AreaCase{"folder_there", "0011", true, false, "に会計データが作成されています。"},
                      AreaCase{"listed", "0012", false, true, "は既にデータリスト上に作成されています。"},
                      AreaCase{"below_the_place", "a/b", false, false, "フォルダ名に使用できない文字"}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

}  // namespace
