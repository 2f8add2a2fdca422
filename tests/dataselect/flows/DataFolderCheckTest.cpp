// The check of a data folder before each kind of work uses it, stand-alone,
// over test implementations of the screen and the program: which kinds
// refuse a folder whose data another operator has open and which show him,
// and what a row without a folder means to each kind; "in use" that the
// logged-on operator left on this computer, taken back.

#include "dataselect/flows/DataFolderCheck.h"

#include "DataSentakuTestDoubles.h"
#include "dataselect/DataListStoreFixture.h"
#include "foundation/companydata/DataInfoFile.h"
#include "platform/IniFile.h"
#include "platform/NetworkDrive.h"
#include "support/ScopedEnv.h"
#include "support/RecordingMessagePresenter.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct InUseCase {
    TSyoriType kind;
    TFolderCheck expected;
    bool holderShown;  // the status box naming the holder
};

void PrintTo(const InUseCase& c, std::ostream* out)
{
    *out << "kind " << static_cast<int>(SyoriTypeNumber(c.kind));
}

class DataFolderCheckInUseTest : public ::testing::TestWithParam<InUseCase> {
protected:
    void SetUp() override
    {
        folder_ = testsupport::MakeUniqueFolder("folder-check");
        std::ofstream(folder_ / "qhacc.fdb") << "data";
        IniFile ini(DataInfoFileOfFolder(folder_.string()));
        ini.WriteInteger(DataStsSection, "STATUS", DataStatusInUse);
        ini.WriteInteger(DataStsSection, "OPCODE", 100000007);
        ini.WriteString(DataStsSection, "OPERATOR", "山田");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_P(DataFolderCheckInUseTest, RefusesDataInUseAndShowsItsHolderWhereTheKindAsks)
{
    const InUseCase& c = GetParam();
    flowtest::TestSelection s;
    s.request.SyoriType = c.kind;
    s.program.facts.GroupId = 10000;
    RecordingMessagePresenter messages;

    EXPECT_EQ(c.expected, TDataFolderCheck(s.context).CheckDataFolder(folder_.string()));

    ASSERT_EQ(c.holderShown ? 1u : 0u, s.screen.notices.size());
    if (c.holderShown) {
        const TDataSentakuNotice& box = s.screen.notices.front();
        EXPECT_NE(std::string::npos, box.LabelText.find("使用中"));
        // The holder by his number within the group, and by name.
        EXPECT_EQ("　7", box.Lines.at(4));
        EXPECT_EQ("　山田", box.Lines.at(7));
    }
}

using K = TSyoriType;

INSTANTIATE_TEST_SUITE_P(Kinds, DataFolderCheckInUseTest,
                         ::testing::Values(InUseCase{K::Choose, TFolderCheck::Refused, true},
                                           InUseCase{K::ChooseAtStart, TFolderCheck::Refused, true},
                                           InUseCase{K::ChooseOnly, TFolderCheck::Refused, true},
                                           // An empty place is looked for quietly.
                                           InUseCase{K::EmptyPlace, TFolderCheck::Refused, false},
                                           InUseCase{K::PlainEmptyPlace, TFolderCheck::Refused, false},
                                           // Carrying on this computer takes the folder as it is.
                                           InUseCase{K::Carry, TFolderCheck::HoldsData, false}));

// "In use" set by the logged-on operator on this computer in stand-alone
// data that the program does not have open is a state a failed close or an
// ended run left: the choice takes the data and the file says free again.
// The same operator's mark set on another workstation (the same folder
// registered on both), a mark that names no computer, a folder on a share,
// another operator's mark, and the data the program has open are still
// refused with the holder shown.
struct LeftCase {
    const char* what;
    bool sameOperator;
    const char* markedOn;  // the mark's computer, null: the mark names none
    bool viaMappedDrive;   // the folder reached through a mapped drive letter
    bool dataOpen;
    TFolderCheck expected;
};

void PrintTo(const LeftCase& c, std::ostream* out)
{
    *out << c.what;
}

class DataFolderCheckLeftTest : public datalisttest::DataListStoreTest,
                                public ::testing::WithParamInterface<LeftCase> {};

TEST_P(DataFolderCheckLeftTest, InUseLeftByTheOperatorOnThisComputerIsTakenBack)
{
    const LeftCase& c = GetParam();
    const fs::path data = folder_ / "sys" / "0001";
    fs::create_directories(data);
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), data / "qhacc.fdb");
    IniFile ini(DataInfoFileOfFolder(data.string()));
    ini.WriteInteger(DataStsSection, "STATUS", DataStatusInUse);
    ini.WriteInteger(DataStsSection, "OPCODE", c.sameOperator ? SystemDef.OPCODE : SystemDef.OPCODE + 1);
    ini.WriteString(DataStsSection, "OPERATOR", "山田");
    if (c.markedOn)
        ini.WriteString(DataStsSection, "COMPUTERNAME", c.markedOn);
    fs::create_directories(folder_ / "registry");
    const ScopedEnv registry("LEDRIX_REGISTRY_DIR", (folder_ / "registry").string());
    std::string chosen = data.string();
    if (c.viaMappedDrive) {
        netdrive::MapDrive('S', (folder_ / "sys").string());
        chosen = "S:\\0001";
    }

    flowtest::TestSelection s;
    s.request.SyoriType = K::ChooseOnly;
    s.program.facts.GroupId = datalisttest::Group;
    s.program.facts.OpCode = SystemDef.OPCODE;
    s.program.facts.ComputerName = "WS-A";
    if (c.dataOpen) {
        s.program.facts.DataDir = data.string();
        ASSERT_TRUE(s.program.company.Connect("", data.string(), false));
    }

    EXPECT_EQ(c.expected, TDataFolderCheck(s.context).CheckDataFolder(chosen));
    const bool taken = c.expected == TFolderCheck::HoldsData;
    EXPECT_EQ(taken ? 0u : 1u, s.screen.notices.size());
    EXPECT_EQ(int{taken ? DataStatusFree : DataStatusInUse}, ini.ReadInteger(DataStsSection, "STATUS", 0));
    EXPECT_EQ(taken ? "" : "山田", ini.ReadString(DataStsSection, "OPERATOR", ""));
    EXPECT_EQ(taken || !c.markedOn ? "" : c.markedOn, ini.ReadString(DataStsSection, "COMPUTERNAME", ""));
    if (c.dataOpen)
        s.program.company.Disconnect(data.string(), false, false);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, DataFolderCheckLeftTest,
    ::testing::Values(LeftCase{"left by the operator here", true, "WS-A", false, false, TFolderCheck::HoldsData},
                      LeftCase{"set by the operator at another workstation", true, "WS-B", false, false,
                               TFolderCheck::Refused},
                      LeftCase{"a mark naming no computer", true, nullptr, false, false, TFolderCheck::Refused},
                      LeftCase{"on a mapped network drive", true, "WS-A", true, false, TFolderCheck::Refused},
                      LeftCase{"held by another operator", false, "WS-A", false, false, TFolderCheck::Refused},
                      LeftCase{"open in this program", true, "WS-A", false, true, TFolderCheck::Refused}));

TEST(DataFolderCheckNoFolder, OnlyChoosingOnlyTakesARowWithoutAFolderQuietly)
{
    for (const K kind : {K::Choose, K::ChooseAtStart, K::EmptyPlace, K::PlainEmptyPlace, K::Carry}) {
        flowtest::TestSelection s;
        s.request.SyoriType = kind;
        EXPECT_THROW(TDataFolderCheck(s.context).CheckDataFolder("　 "), EmptyDataPath)
            << static_cast<int>(SyoriTypeNumber(kind));
    }
    flowtest::TestSelection s;
    s.request.SyoriType = K::ChooseOnly;
    EXPECT_EQ(TFolderCheck::NoPath, TDataFolderCheck(s.context).CheckDataFolder(""));
}

}  // namespace
