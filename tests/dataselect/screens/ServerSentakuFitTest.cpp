// The shared-data screen on the screen this process has: on one too small
// for the form (1024 × 768 at a 125 % or 150 % font, or the offscreen
// platform's own 800 × 600) the window, the command buttons, the whole hint
// and the whole key row lie on the screen, the keys and buttons hold their
// captions, nothing on the drive row covers another, and the grid scrolls
// sideways; where the form fits it keeps its layout. The suite runs on the
// default offscreen screen and again on 1024 × 768 screens at 96, 120 and
// 144 dots per inch (see CMakeLists.txt).

#include "dataselect/screens/TServerSentakuBox.h"

#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/DataSentakuFitFixture.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/ShareAreas.h"
#include "platform/Registry.h"
#include "support/ScopedEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

class ServerSentakuFitTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        registry_.emplace("LEDRIX_REGISTRY_DIR", (folder_ / "registry").string().c_str());
        fs::create_directories(folder_ / "registry");
        world_ = std::make_unique<dstest::DataSentakuWorld>(folder_);
        Registry reg(RootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Network\\Z", true));
        reg.WriteString("RemotePath", (folder_ / "share").string());
        for (const auto& [name, company] :
             {std::pair{"A001", "医療法人社団デモ会"}, std::pair{"A002", "株式会社青葉商事"}}) {
            const fs::path area = folder_ / "share" / "ledrixzaimu" / name;
            dstest::DataSentakuWorld::PutCompanyData(area.string(), {company, name, 1, 3});
            dstest::WriteAreaInformation(area, {company, name});
        }
    }
    void TearDown() override
    {
        world_.reset();
        registry_.reset();
    }

    std::optional<ScopedEnv> registry_;
    std::unique_ptr<dstest::DataSentakuWorld> world_;
};

using dstest::Describe;

TEST_F(ServerSentakuFitTest, TheFormItsButtonsItsHintAndItsKeysLieOnTheScreen)
{
    TServerSentakuBox box;
    box.DriveLetter = "Z";
    box.SetServerSentakuMode(1);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_EQ(box.PerfectGrid1->Rows(), 2);
    const QRect area = box.screen()->availableGeometry();
    const QSize frame = box.frameGeometry().size() - box.size();
    // Before the window system knows the decorations the form keeps a
    // title bar free.
    const int titleBar = frame.height() > 0 ? 0 : box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The form as the zoom to the operator's font left it, before the fit.
    const bool roomy = area.width() >= 996 + frame.width() && area.height() >= 570 + frame.height() + titleBar;
    SCOPED_TRACE("screen " + Describe(area) + ", form " + Describe(box.frameGeometry()));

    const QRect window = frame.height() > 0 ? box.frameGeometry() : QRect(box.pos(), box.size() + QSize(0, titleBar));
    EXPECT_TRUE(area.contains(window)) << "window at " << Describe(window);
    const std::pair<const char*, QWidget*> parts[] = {{"共有ドライブ", box.cmbDrive},
                                                      {"共有割当", box.btnMount},
                                                      {"自動更新", box.cboxDataListUpdate},
                                                      {"検索解除", box.btnSearchCancel},
                                                      {"検索", box.btnSearch},
                                                      {"情報", box.btnDataInfo},
                                                      {"更新", box.btnListUpdate},
                                                      {"grid", box.PerfectGrid1},
                                                      {"hint", box.HintArea},
                                                      {"ESC", box.ESC},
                                                      {"F8", box.F8},
                                                      {"F12", box.F12}};
    for (const auto& [name, part] : parts) {
        const QRect inForm(part->mapTo(&box, QPoint(0, 0)), part->size());
        EXPECT_TRUE(box.rect().contains(inForm)) << name << " at " << Describe(inForm);
        EXPECT_TRUE(area.contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size()))) << name;
        for (QWidget* holder = part->parentWidget(); holder != &box; holder = holder->parentWidget())
            EXPECT_TRUE(holder->rect().contains(QRect(part->mapTo(holder, QPoint(0, 0)), part->size())))
                << name << " cut by " << holder->objectName().toStdString();
    }
    // Each key and command button shows its whole caption; none covers
    // another, nor anything on the drive row.
    const TxPlButton* keys[] = {box.ESC, box.F1, box.F2, box.F3, box.F4, box.F5, box.F6, box.F7, box.F8, box.F12};
    for (const TxPlButton* key : keys) {
        EXPECT_GE(key->width(), key->fontMetrics().horizontalAdvance(key->CaptionA().Caption))
            << key->CaptionA().Caption.toStdString();
        for (const TxPlButton* other : keys)
            EXPECT_TRUE(key == other || !key->geometry().intersects(other->geometry()))
                << key->objectName().toStdString() << " and " << other->objectName().toStdString();
    }
    const QWidget* top[] = {box.lblDrive,        box.cmbDrive,  box.btnMount,    box.cboxDataListUpdate,
                            box.btnSearchCancel, box.btnSearch, box.btnDataInfo, box.btnListUpdate};
    // What a control shows: a check box is laid out wider than its caption.
    const auto drawn = [](const QWidget* part) {
        QRect shown = part->geometry();
        if (qobject_cast<const QCheckBox*>(part))
            shown.setWidth(std::min(shown.width(), part->sizeHint().width()));
        return shown;
    };
    for (const QWidget* part : top) {
        if (const auto* button = qobject_cast<const TxPlButton*>(part)) {
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->CaptionA().Caption))
                << button->CaptionA().Caption.toStdString();
        }
        EXPECT_FALSE(part->geometry().intersects(box.PerfectGrid1->geometry())) << part->objectName().toStdString();
        for (const QWidget* other : top)
            EXPECT_TRUE(part == other || !drawn(part).intersects(drawn(other)))
                << part->objectName().toStdString() << " and " << other->objectName().toStdString();
    }
    EXPECT_GE(box.cboxDataListUpdate->width(), box.cboxDataListUpdate->sizeHint().width());

    TPerfectGrid* grid = box.PerfectGrid1;
    int columns = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        columns += grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
    if (columns > grid->viewport()->width()) {
        EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0) << "columns " << columns;
    }

    if (roomy) {
        // Room enough: the form as laid out, one key row and the check box
        // on the drive row.
        for (const TxPlButton* key : keys)
            EXPECT_EQ(key->y(), box.ESC->y()) << key->objectName().toStdString();
        EXPECT_LT(box.cboxDataListUpdate->y(), box.cmbDrive->geometry().bottom());
        EXPECT_GT(box.cboxDataListUpdate->x(), box.btnMount->x());
    }

    // A click on F12 where it is drawn chooses the row.
    grid->setFocus();
    grid->MoveCursor(dstest::AreaRowOf(box, "A002"), TServerSentakuBox::colName);
    box.UpdateFunctionKeys();
    QTest::mouseClick(box.F12, Qt::LeftButton);
    EXPECT_EQ(box.result(), 1);
    EXPECT_EQ(box.ChosenPath, "Z:/ledrixzaimu/A002");
}

}  // namespace
