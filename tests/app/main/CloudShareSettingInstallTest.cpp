// The data-selection screen with the program's data communication
// installed: the cloud column shows each row's cloud-share state and the
// cloud button opens the communication settings for the row's data.

#include "app/main/CloudShareSettingInstall.h"
#include "comm/screens/TfrmTusinSettei.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/CloudShareSettingFactory.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Brings up the data-selection screen over a test database, with the cloud-share setting installed
// as the program installs it.
class CloudShareSettingInstallTest : public dbtest::FirebirdTest {
protected:
    // The base class sets up the database and folder_ before the world of data rows is built on
    // them.
    void SetUp() override
    {
        FirebirdTest::SetUp();
        world_ = std::make_unique<dstest::DataSentakuWorld>(folder_);
        // Clears the factory and keeps the previous one, so what the screen gets comes from
        // InstallCloudShareSetting alone.
        saved_ = SetCloudShareSettingFactory({});
        InstallCloudShareSetting();
    }
    void TearDown() override
    {
        // The previous factory goes back before the world is torn down.
        SetCloudShareSettingFactory(saved_);
        world_.reset();
    }
    // Sets CLOUD=1 on one DATALIST row in its own committed transaction, so the screen reads it
    // when it loads the list.
    void SetCloudFlag(int rec)
    {
        db::Transaction tr(DM->IBDatabaseDEF);
        tr.Start();
        db::Query q(DM->IBDatabaseDEF, tr, "UPDATE DATALIST SET CLOUD=1 WHERE REC=:REC");
        q.ParamByName("REC").SetInteger(rec);
        q.ExecSQL();
        tr.Commit();
    }
    // Finds a grid row by the text of its number column, or -1 when no row holds that number.
    static int RowOf(const TDataSentakuBox& form, int rec)
    {
        for (int r = 0; r < form.PerfectGrid1->Rows(); ++r)
            if (form.PerfectGrid1->CellText(r, TDataSentakuBox::colNo) == QString::number(rec))
                return r;
        return -1;
    }

    std::unique_ptr<dstest::DataSentakuWorld> world_;
    TCloudShareSettingFactory saved_;
    RecordingMessagePresenter presenter;
};

TEST_F(CloudShareSettingInstallTest, TheCloudColumnShowsAndTheButtonOpensTheSettingsOfTheRowsData)
{
    world_->AddRow({.Rec = 1, .Code = "A1", .Name = "東京商事"});
    world_->AddRow({.Rec = 2, .Code = "B2", .Name = "大阪商事"});
    dstest::DataSentakuWorld::PutCompanyData(world_->Folder(1), {.Shougou = "東京商事", .Code = "A1"});
    // Only row 2 is marked for cloud sharing, so the two rows show different flags.
    SetCloudFlag(2);
    SystemDef.JOBLEVEL = 9;
    // Esc goes back to the data chosen before.
    SystemDef.DataDir = world_->Folder(1);

    const TProcessFormClass formClass = GetProcessClass("QvDataSenkaku");
    ASSERT_NE(nullptr, formClass);
    std::unique_ptr<IProcessForm> process = formClass();
    process->SetParams({"SyoriType=1", "FormStyle=2"});
    // The process form is expected to be a TDataSentakuBox; the cast fails the test otherwise.
    auto* form = dynamic_cast<TDataSentakuBox*>(process.release());
    ASSERT_NE(nullptr, form);
    bool settingsShown = false;
    // The checks run once the form is up in its modal loop, started by Execute(true) below.
    WhenModalShows([&](QWidget*) {
        TPerfectGrid* grid = form->PerfectGrid1;
        EXPECT_EQ(40, grid->ColWidth(TDataSentakuBox::colCloud));
        EXPECT_TRUE(form->btnCloudShare->isVisible());
        EXPECT_EQ(QStringLiteral("1"), grid->CellText(RowOf(*form, 2), TDataSentakuBox::colCloudFlag));
        EXPECT_EQ(QStringLiteral("0"), grid->CellText(RowOf(*form, 1), TDataSentakuBox::colCloudFlag));
        // Moving the cursor and refreshing the function keys makes the button follow row 1.
        grid->MoveCursor(RowOf(*form, 1), 0);
        form->UpdateFunctionKeys();
        ASSERT_TRUE(form->btnCloudShare->isEnabled());
        // A second handler waits for the settings dialog the cloud button opens.
        WhenModalShows([&](QWidget* modal) {
            auto* settings = qobject_cast<TfrmTusinSettei*>(modal);
            ASSERT_NE(nullptr, settings);
            settingsShown = true;
            EXPECT_EQ(QStringLiteral("クラウドシェア設定"), settings->windowTitle());
            // "No. --" shows that no area is chosen yet.
            EXPECT_EQ(QStringLiteral("領域選択：　　 No. --"), settings->Label5->text());
            settings->ESC->Click();
        });
        form->btnCloudShare->Click();
        // Leaving the settings with Esc leaves row 1's flag at 0.
        EXPECT_EQ(QStringLiteral("0"), grid->CellText(RowOf(*form, 1), TDataSentakuBox::colCloudFlag));
        // Closing the form ends its modal loop, so Execute returns.
        form->ESCClick();
    });
    form->Execute(true);
    EXPECT_TRUE(settingsShown);
    // Leaving the settings with the ID still empty asked first.
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("通信設定を終了しますか？"));
}

}  // namespace
