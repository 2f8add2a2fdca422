// The program as an operator runs it: log on, open the data selection, pick
// a row with the keys, walk the pages and finish. Nothing stands in: the
// program's launcher starts the real data-selection screen over the data
// list of the system database.

#include "app/endtoend/EndToEndTestSupport.h"

#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/screens/TDataSentakuBox.h"

#include <QTableWidget>

namespace {

using namespace wizardtest;

class ProgramEndToEndTest : public endtoendtest::EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        // The data list: another corporation first, then the data to choose.
        const std::string system = (sysDir_ / SysDbFileName).string();
        RegisterCompany(system, 1, "別会社", (folder_ / "other").string());
        RegisterCompany(system, 2, "連動元商事", dataDir_.string());
    }
};

TEST_F(ProgramEndToEndTest, TheOperatorChoosesDataOnTheRealScreenAndFinishWritesTheExport)
{
    TForm1& form = Start({});
    Next();
    ASSERT_EQ(form.CurrentPageName(), "page2");

    QStringList shownCodes;
    WhenModalShows([&shownCodes](QWidget* window) {
        auto* screen = qobject_cast<TDataSentakuBox*>(window);
        ASSERT_NE(screen, nullptr) << "the launcher did not start the data-selection screen";
        TPerfectGrid* grid = screen->PerfectGrid1;
        for (int r = 0; r < grid->Rows(); ++r)
            shownCodes << grid->CellText(r, TDataSentakuBox::colCode);
        ASSERT_EQ(grid->CurRow(), 0);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_F12);
    });
    QTest::mouseClick(form.btnDataSentaku, Qt::LeftButton);
    EXPECT_EQ(shownCodes, (QStringList{"A1", "A2"}));
    EXPECT_EQ(SystemDef.DataDir, dataDir_.string());
    EXPECT_EQ(SystemDef.DataPathRegistered, dataDir_.string());
    ASSERT_EQ(form.listDataInfo->rowCount(), 4);
    EXPECT_EQ(form.listDataInfo->item(1, 1)->text().toStdString(), AccInf.SHOUGOU);
    EXPECT_TRUE(form.DataConnected());

    ASSERT_NO_FATAL_FAILURE(ExportFromTheDataPage(form));
    EXPECT_EQ(form.ResultCode(), WizardCreated);
    form_.reset();
    EXPECT_EQ(FileBytes(Written()), FileBytes(OracleFile(0, 1)));
}

}  // namespace
