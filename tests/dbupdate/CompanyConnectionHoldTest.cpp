// The company connection a run of update units holds for its questions.

#include "LaterUnitTestSupport.h"

#include "dbupdate/accounting/AccountingUpdateUnits.h"
#include "dbupdate/runner/CompanyConnectionHold.h"
#include "foundation/data/DataModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

using schematest::Session;

// The version the company database of the data folder records, asked the
// way a unit asks.
std::string AskedVersion()
{
    std::string version = "not asked";
    accupdate::AskCompanyDatabase([&](TDM& dm) {
        db::Query& query = dm.IBQACC1;
        query.Close();
        query.SetSQL("SELECT MAJOR, MINOR1, MINOR2 FROM ACCVERSION WHERE REC = 1");
        query.Open();
        version = query.FieldByName("MAJOR").AsString() + "." + query.FieldByName("MINOR1").AsString() + "." +
                  query.FieldByName("MINOR2").AsString();
        query.Close();
    });
    return version;
}

// Where the data folder's database goes between two questions: it must be
// the one the next question reads.
struct FollowCase {
    const char* name;
    void (*move)(const fs::path& other);  // other: a copy of the other database
};

void PrintTo(const FollowCase& c, std::ostream* os)
{
    *os << c.name;
}

const FollowCase FollowCases[] = {
    // A file put in place by rename: the old file lives on under an
    // attachment that still holds it.
    {"ReplacedByRename",
     [](const fs::path& other) { fs::rename(other, fs::path(SystemDef.DataDir) / DataDbFileName); }},
    // The run moves on to another data folder.
    {"OtherFolder", [](const fs::path& other) { SystemDef.DataDir = other.parent_path().string(); }},
};

class CompanyConnectionHoldTest : public laterunittest::LaterUnitDbTest,
                                  public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CompanyConnectionHoldTest, QuestionsReadTheFileThatIsThereNow)
{
    const std::string first = dbupdate::VersionOf(GetAccountingUpdateList()[0]).Text();
    const std::string fifth = dbupdate::VersionOf(GetAccountingUpdateList()[4]).Text();
    companytest::CopyCompanyMaster(companytest::CompanyMaster(first), SystemDef.DataDir);
    const fs::path other = companytest::CopyCompanyMaster(companytest::CompanyMaster(fifth), folder_ / "other");
    {
        const TCompanyConnectionHold hold(SystemDef.HOSTNAME, SystemDef.DataDir);
        ASSERT_EQ(AskedVersion(), first);
        ASSERT_EQ(AskedVersion(), first);
        GetParam().move(other);
        EXPECT_EQ(AskedVersion(), fifth);
    }
    // The hold leaves nothing of this program attached to either file.
    for (const std::string& path : {CompanyDbPath(), (folder_ / "data" / DataDbFileName).string()}) {
        Session s(path);
        EXPECT_EQ(s.Value("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                          " AND MON$SYSTEM_FLAG = 0"),
                  "0")
            << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, CompanyConnectionHoldTest, ::testing::ValuesIn(FollowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
