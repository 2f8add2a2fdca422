// The program's data check as the steps over a row ask it, over the test
// program's data check and a real system database for the row's refresh.

#include "dataselect/flows/DataSetBackupSteps.h"

#include "DataSentakuTestDoubles.h"
#include "dataselect/DataListStoreFixture.h"
#include "foundation/companydata/DataInfoFile.h"
#include "foundation/data/DataInfomationRec.h"
#include "foundation/hooks/HostHooks.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The program's data check before a save, a paste, a delete or a restore
// of a row: only the verdict that the data is damaged marks the row and
// holds the step back; data the check could not validate goes on as it is.
struct VerdictCase {
    const char* name;
    std::int32_t answer;
    bool sound;
};

void PrintTo(const VerdictCase& c, std::ostream* out)
{
    *out << c.name;
}

class RowFolderSoundTest : public datalisttest::DataListStoreTest, public ::testing::WithParamInterface<VerdictCase> {};
using RowFolderInUseTest = datalisttest::DataListStoreTest;

TEST_P(RowFolderSoundTest, OnlyDamagedDataIsMarkedAndHeldBack)
{
    const VerdictCase& c = GetParam();
    const fs::path folder = folder_ / "sys" / "0001";
    fs::create_directories(folder);
    Row(1, "会社");
    flowtest::TestSelection s;
    s.program.company.dataCheckAnswer = c.answer;
    flowtest::TestRows::Row row;
    row.Entry.Data.REC = 1;
    row.Entry.Data.ENTTEXT = "会社";
    row.Entry.Data.PASNAME = folder.string();
    s.rows.rows.push_back(row);

    EXPECT_EQ(c.sound, RowFolderSound(s.context, 0, folder.string()));
    EXPECT_EQ(std::vector<std::string>{folder.string()}, s.program.company.checked);
    EXPECT_EQ(c.sound, s.rows.damaged.empty());
    EXPECT_EQ(c.sound ? 0 : 1, s.rows.rows[0].Entry.Data.DATA_STATUS);
}

// Data another operator has open is not validated: the check could only
// say that it is in use, and the step's look at the folder's state says it
// (once, with who holds it).
TEST_F(RowFolderInUseTest, DataInUseElsewhereIsNotCheckedAndGoesOn)
{
    const fs::path folder = folder_ / "sys" / "0001";
    fs::create_directories(folder);
    std::ofstream(folder / "qhacc.fdb") << "data";
    IniFile(DataInfoFileOfFolder(folder.string())).WriteInteger(DataStsSection, "STATUS", DataStatusInUse);
    Row(1, "会社");
    flowtest::TestSelection s;
    s.program.company.dataCheckAnswer = DataCheckDamaged;
    flowtest::TestRows::Row row;
    row.Entry.Data.REC = 1;
    row.Entry.Data.PASNAME = folder.string();
    s.rows.rows.push_back(row);

    EXPECT_TRUE(RowFolderSound(s.context, 0, folder.string()));
    EXPECT_TRUE(s.program.company.checked.empty());
    EXPECT_TRUE(s.rows.damaged.empty());
}

INSTANTIATE_TEST_SUITE_P(Verdicts, RowFolderSoundTest,
                         ::testing::Values(VerdictCase{"damaged", DataCheckDamaged, false},
                                           VerdictCase{"sound", DataCheckSound, true},
                                           VerdictCase{"not_validated", DataCheckNotValidated, true}),
                         [](const ::testing::TestParamInfo<VerdictCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
