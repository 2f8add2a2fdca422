// The communication screen over a real system database and company data:
// the grid only for a group that has data, the comparison box of a restore,
// and the company data reconnected when the screen closes.

#include "comm/support/DataTusinWidgets.h"
#include "comm/support/CompanyDataFixture.h"

#include "comm/screens/TfmDataTusin.h"
#include "controls/dialogs/TMessageBox.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/data/AccInf.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class TfmDataTusinDataTest : public commtest::CompanyDataTest {
protected:
    std::unique_ptr<TfmDataTusin> Screen(int kind)
    {
        auto screen = std::make_unique<TfmDataTusin>(nullptr, comm::TRelaySettings{});
        screen->SetParams({"SyoriType=" + std::to_string(kind)});
        return screen;
    }
};

TEST_F(TfmDataTusinDataTest, TheGridStaysAsCreatedForAGroupWithoutData)
{
    auto screen = Screen(8);
    screen->PrepareSyoriType();
    EXPECT_EQ(0, commtest::Grid(*screen)->Rows());

    Row(1, "東京商事", 1, Data().string());
    screen->FillAreaGrid();
    EXPECT_EQ(3, commtest::Grid(*screen)->Rows());
}

TEST_F(TfmDataTusinDataTest, DifferencesAreAgreedToInTheComparisonBox)
{
    auto screen = Screen(2);
    for (const bool agree : {false, true}) {
        WhenModalShows([agree](QWidget* modal) {
            auto* box = qobject_cast<TMessageBox*>(modal);
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), box->windowTitle());
            EXPECT_EQ(QStringLiteral("以下の項目に違いが検出されました。"), box->lblMain->text());
            EXPECT_FALSE(box->btnOK->isEnabled());
            if (agree) {
                box->cboxAgree->click();
                EXPECT_TRUE(box->btnOK->isEnabled());
                box->btnOK->Click();
            } else {
                box->btnCancel->Click();
            }
        });
        EXPECT_EQ(agree, screen->Transfer().Comparison.Consent("復元", {"期末に違いがありました。"}));
    }
}

TEST_F(TfmDataTusinDataTest, ClosingReconnectsTheCompanyData)
{
    RecordingMessagePresenter messages;
    // An administrator has the right to every facility.
    SystemDef.JOBLEVEL = 9;
    {
        auto screen = Screen(1);
        screen->KeepOnClose = true;
        screen->done(2);
    }
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());
    EXPECT_EQ(Data().string(), SystemDef.DataDir);
    EXPECT_FALSE(DM->IBTransactionDEF.InTransaction());
    DM->fnAccDatDisConnected(Data().string(), false, false);

    // Data that cannot be opened sends the operator back to the data choice.
    SystemDef.DataDir = (folder_ / "data" / "0009").string();
    {
        auto screen = Screen(1);
        screen->done(2);
    }
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    EXPECT_EQ("", SystemDef.DataDir);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ("　\r\nデータの接続に失敗したため、データ選択画面を開きます。\r\n ", messages.shown.back().Text);
}

}  // namespace
