#pragma once
// The program from end to end: the wizard with the program's own launcher
// and hooks, so choosing data starts the real data-selection screen over
// the data list of the system database; rows of that list for a company
// folder; and the walk from the data page to the finished export.

#include "app/wizard/WizardTestSupport.h"

#include "app/program/ProgramHooks.h"
#include "controls/widgets/TxRadioButton.h"
#include "dataselect/screens/DataSenkakuProcess.h"

#include <string>
#include <vector>

namespace endtoendtest {

class EndToEndTest : public wizardtest::WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        RegisterDataSenkakuProcess();
        InstallProgramHooks();
    }
    void TearDown() override
    {
        ClearProgramHooks();
        WizardTest::TearDown();
    }

    // Registers the company of the test's data folder in the system
    // database as row rec, named name, with its data at folder and the
    // version of its database.
    void RegisterCompany(const std::string& systemDb, int rec, const std::string& name, const std::string& folder)
    {
        const std::vector<std::string> version =
            schematest::Session(DataFile()).Rows("SELECT MAJOR, MINOR1, MINOR2 FROM ACCVERSION WHERE REC = 1").at(0);
        schematest::Session(systemDb).Exec(
            "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME, NETDRIVE, DATATYPE, CODETYPE, NENDO,"
            " KISHU, KIMATU, KYOYULOCK, GASSAN, DATACODE, VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT,"
            " UPDATE_LOCK) VALUES (" +
            std::to_string(rec) + ", 10000, '" + name + "', '" + name + "', '" + folder +
            "', 0, 1, 1, 1, '2024/04/01', '2025/03/31', 0, 0, 'A" + std::to_string(rec) + "', " + version[0] + ", " +
            version[1] + ", " + version[2] + ", '" + version[0] + "." + version[1] + "', 0)");
    }

    // From the data page with data chosen: the ledger export, the file
    // name ug.xml, and Finish, which closes the form with the one message
    // that the file was written.
    void ExportFromTheDataPage(TForm1& form)
    {
        Next();
        ASSERT_EQ(form.CurrentPageName(), "page3");
        QTest::mouseClick(form.RadioButton3b, Qt::LeftButton);
        Next();
        ASSERT_EQ(form.CurrentPageName(), "page4");
        form.Edit4a->setText(QStringLiteral("ug.xml"));
        Next();
        ASSERT_EQ(form.CurrentPageName(), "page5");
        messages_.shown.clear();
        Next();
        EXPECT_TRUE(wizardtest::WaitFor([&] { return !form.isVisible(); }));
        EXPECT_EQ(Texts(), std::vector<std::string>{"中間ファイルが作成されました。\r"});
    }

    std::string Written() const { return (world_.Root() / "documents" / "ug.xml").string(); }
};

}  // namespace endtoendtest
