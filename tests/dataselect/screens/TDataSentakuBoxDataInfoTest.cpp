// 「情報」 checks a row's data with the program's own data check before it
// shows the details, but not data another operator has open: his program
// holds the database, so the check could not run and would only say so,
// and the details are where the operator sees who holds it (and clears a
// state a program that ended badly left behind).

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"

#include "app/program/ProgramHooks.h"
#include "dataselect/screens/TDataSyosaiInfoBox.h"
#include "foundation/hooks/HostHooks.h"
#include "platform/db/Database.h"

#include <QLabel>
#include <QScopeGuard>

#include <string>
#include <vector>

namespace {

using dstest::Aoba;
using dstest::Hikari;

class DataSentakuDataInfoTest : public dstest::MaintenanceScreenTest {
protected:
    // 情報 on the row: the status the details show, empty when they did
    // not open.
    QString DataInfo(int rec)
    {
        form_->PerfectGrid1->MoveCursor(RowOf(rec), TDataSentakuBox::colName);
        form_->PerfectGrid1->setFocus();
        QString status;
        WhenModalShows([&status](QWidget* window) {
            auto* box = qobject_cast<TDataSyosaiInfoBox*>(window);
            ASSERT_NE(nullptr, box);
            status = box->lblStatus->text();
            box->btnCancel->Click();
        });
        form_->btnDataInfo->Click();
        return status;
    }
};

TEST_F(DataSentakuDataInfoTest, DataAnotherOperatorHasOpenIsNotChecked)
{
    DataRow(1, Aoba);
    DataRow(2, Hikari);
    // Row 2 is another operator's, open in his program.
    IniFile info(Folder(2) + "/qhacc.ini");
    info.WriteInteger("DATASTS", "STATUS", 2);
    info.WriteInteger("DATASTS", "OPCODE", dstest::Group * 10000 + 7);
    info.WriteString("DATASTS", "OPERATOR", "佐藤");
    db::Database other;
    other.Attach(Folder(2) + "/qhacc.fdb", dbtest::User, dbtest::Password);

    // The program's data check, each folder it is asked about noted.
    std::vector<std::string> checked;
    SystemDef.DataCheckSwitch = 1;
    DataCheckHook = [&checked](const std::string& host, const std::string& folder, std::int32_t mode) {
        checked.push_back(folder);
        return VerifyDataFile(host, folder, mode);
    };
    const auto unhook = qScopeGuard([] { DataCheckHook = nullptr; });
    OpenMaintenance();

    // Free data is checked, found sound and its details shown.
    EXPECT_EQ(QStringLiteral("－"), DataInfo(1));
    EXPECT_EQ(std::vector<std::string>{Folder(1)}, checked);

    checked.clear();
    EXPECT_EQ(QStringLiteral("使用中"), DataInfo(2));
    EXPECT_TRUE(checked.empty());
    EXPECT_EQ(0, form_->GetRowRecord(RowOf(2))->DATA_STATUS);
    EXPECT_EQ(2, StatusOf(Folder(2)));
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
}

}  // namespace
