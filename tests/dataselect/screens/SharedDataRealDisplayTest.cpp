// The data selection's way to the shared-data screen and back, on a real X
// display (a private Xvfb, the xcb platform): there the form comes back
// later than it is shown again (mapped, exposed and activated through the X
// server, and shown afresh for its modal run), which the offscreen platform
// never shows. Run as the menu calls it, modally, and driven by keys.

#include "dataselect/screens/TDataSentakuBox.h"

#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/DataListAccess.h"
#include "dataselect/ShareDataInfo.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/LaunchedDataSentaku.h"
#include "dataselect/screens/ShareAreas.h"
#include "dataselect/screens/TServerSentakuBox.h"
#include "foundation/data/DataModuleChecks.h"
#include "foundation/program/SystemDef.h"
#include "platform/Registry.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "support/ScopedEnv.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

class SharedDataRealDisplayTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "this test is for a real X display";
        // Drive Z holds one area of shared data.
        registry_.emplace("LEDRIX_REGISTRY_DIR", (folder_ / "registry").string().c_str());
        fs::create_directories(folder_ / "registry");
        Registry reg(RootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Network\\Z", true));
        reg.WriteString("RemotePath", (folder_ / "share").string());
        const fs::path area = folder_ / "share" / "ledrixzaimu" / "sv0001";
        dstest::DataSentakuWorld::PutCompanyData(area.string(), {"株式会社青葉商事", "A01", 1, 3});
        dstest::WriteAreaInformation(area, {"株式会社青葉商事"});
        world_ = std::make_unique<dstest::DataSentakuWorld>(folder_);
        InstallDataModuleServices(*DM);
    }
    void TearDown() override
    {
        SetDataModuleChecks(savedChecks_);
        SetShareDataInfoFactory(savedFactory_);
        world_.reset();
        registry_.reset();
    }

    static int RowOf(TDataSentakuBox& form, int rec)
    {
        for (int r = 0; r < form.PerfectGrid1->Rows(); ++r)
            if (form.GetRowRecord(r) && form.GetRowRecord(r)->REC == rec)
                return r;
        return -1;
    }

    RecordingMessagePresenter presenter;
    std::optional<ScopedEnv> registry_;
    std::unique_ptr<dstest::DataSentakuWorld> world_;

private:
    IDataModuleChecks* const savedChecks_ = DataModuleChecks();
    TShareDataInfoFactory savedFactory_ = SetShareDataInfoFactory({});
};

// The call starts on the data chosen last. The operator walks to a blank
// row, opens the shared-data screen with 共有取得 and leaves it with Esc:
// the form is back on the blank row, where Enter chooses nothing (it offers
// new data), not on the data chosen last, where Enter would choose that
// data and end the call.
TEST_F(SharedDataRealDisplayTest, EscOnTheSharedDataScreenLeavesTheCursorOnTheBlankRow)
{
    world_->AddRow({1, "A01", "株式会社青葉商事"});
    world_->AddRow({2, "B02", "医療法人社団デモ会"});
    world_->AddRow({12, "", "", 0, 0, 0, 0, 1, false});
    SystemDef.DataDir = world_->Folder(2);
    TDataSentakuBox* form = dstest::LaunchedDataSentaku({"SyoriType=0"});

    bool asked = false;
    bool cameBack = false;
    WhenModalShows<TDataSentakuBox>([&](TDataSentakuBox* f) {
        TPerfectGrid* grid = f->PerfectGrid1;
        ASSERT_EQ(grid->CurRow(), RowOf(*f, 2)) << "the call starts on the data chosen last";
        for (int i = 0; i < grid->Rows() && grid->CurRow() != RowOf(*f, 12); ++i)
            QTest::keyClick(grid, RowOf(*f, 12) > grid->CurRow() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(grid->CurRow(), RowOf(*f, 12));
        ASSERT_TRUE(f->btnKyoyuDataDown->isEnabled());

        WhenModalShows<TServerSentakuBox>([&](TServerSentakuBox* box) {
            asked = true;
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        });
        // The form back as the operator meets it: shown for its run again,
        // exposed and active.
        WhenModalShows<TDataSentakuBox>([&](TDataSentakuBox* back) {
            cameBack = true;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(back));
            ASSERT_TRUE(QTest::qWaitForWindowActive(back));
            TPerfectGrid* backGrid = back->PerfectGrid1;
            ASSERT_EQ(backGrid->CurRow(), RowOf(*back, 12)) << "the cursor went to the data chosen last";
            EXPECT_TRUE(back->btnKyoyuDataDown->isEnabled());
            // Enter on the blank row offers new data; no: the form stays.
            presenter.answers = {mrNo};
            QTest::keyClick(backGrid, Qt::Key_Return);
            EXPECT_TRUE(presenter.Shows("新規にデータを作成しますか？"));
            EXPECT_TRUE(back->isVisible());
            QTest::keyClick(backGrid, Qt::Key_Escape);
        });
        QTest::mouseClick(f->btnKyoyuDataDown, Qt::LeftButton);
    });
    const int result = form->Execute(true);

    EXPECT_TRUE(asked);
    EXPECT_TRUE(cameBack);
    EXPECT_NE(result, 1) << "no data was chosen";
    EXPECT_EQ(SystemDef.DataDir, world_->Folder(2));
}

}  // namespace
