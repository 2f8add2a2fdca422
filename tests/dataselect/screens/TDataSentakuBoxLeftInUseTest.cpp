// Two stand-alone workstations that register one data folder, with the
// same operator logged on at both: the data that one of them has open is
// refused to the other (the status box names its holder, the state stays
// "in use" and nothing is pasted onto it), while the mark a workstation
// left behind itself is still taken back there without the box.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"

#include "dataselect/DataListAccess.h"
#include "support/ScopedEnv.h"

#include <optional>
#include <string>

namespace {

using dstest::Aoba;
using dstest::Hikari;

class DataSentakuLeftInUseTest : public dstest::MaintenanceScreenTest {
protected:
    void SetUp() override
    {
        MaintenanceScreenTest::SetUp();
        DataRow(1, Aoba);
        DataRow(2, Hikari);
    }
    // The program of that workstation runs from here on.
    void Become(const char* computer)
    {
        form_.reset();
        computer_.reset();
        computer_.emplace("LEDRIX_COMPUTERNAME", computer);
    }
    // Workstation A opens the row's data as the program does, marking it.
    // Its open lives in A's own process: here the attachment goes, the
    // mark stays as A's program keeps it.
    void OpenedOnA(int rec)
    {
        Become("WS-A");
        InstallDataModuleServices(*DM);
        ASSERT_TRUE(DM->fnAccDatConnected("", Folder(rec), true));
        DM->IBDatabaseDAT.Detach();
        ASSERT_EQ(2, StatusOf(Folder(rec)));
        ASSERT_EQ("WS-A", Mark(rec, "COMPUTERNAME"));
    }
    std::string Mark(int rec, const char* key) const
    {
        return IniFile(Folder(rec) + "/qhacc.ini").ReadString("DATASTS", key, "");
    }
    void ExpectRefusedInUse(int rec)
    {
        EXPECT_EQ(QStringLiteral("選択データの状態"), seen.caption);
        EXPECT_TRUE(seen.text.contains(QStringLiteral("使用中"))) << seen.text.toStdString();
        EXPECT_EQ(2, StatusOf(Folder(rec)));
        EXPECT_EQ(std::to_string(SystemDef.OPCODE), Mark(rec, "OPCODE"));
        EXPECT_EQ("WS-A", Mark(rec, "COMPUTERNAME"));
        EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(rec)));
    }

    std::optional<ScopedEnv> computer_;
};

TEST_F(DataSentakuLeftInUseTest, DataOpenOnAnotherWorkstationIsRefusedToTheSameOperator)
{
    ASSERT_NO_FATAL_FAILURE(OpenedOnA(1));

    Become("WS-B");
    OpenMaintenance();
    dstest::AnswerBox(true, seen);
    EXPECT_EQ(0, Choose(1));
    ExpectRefusedInUse(1);

    // A paste onto it is refused before the target is touched.
    seen = {};
    Press(2, Qt::Key_F2);
    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F2);
    ExpectRefusedInUse(1);
    EXPECT_EQ(1, StatusOf(Folder(2)));
}

TEST_F(DataSentakuLeftInUseTest, AMarkAWorkstationLeftItselfIsTakenBackThere)
{
    ASSERT_NO_FATAL_FAILURE(OpenedOnA(1));

    OpenMaintenance();
    EXPECT_EQ(1, Choose(1));
    EXPECT_TRUE(seen.caption.isEmpty()) << seen.caption.toStdString();
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    EXPECT_EQ(Folder(1), SystemDef.DataDir);
    EXPECT_EQ(1, StatusOf(Folder(1)));
    EXPECT_EQ("", Mark(1, "COMPUTERNAME"));
}

}  // namespace
