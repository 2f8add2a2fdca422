// The data-selection screen on the screen this process has: on one too
// small for the form (1024 × 768 at a 125 % or 150 % font, or the offscreen
// platform's own 800 × 600) the window, the command buttons and the whole key
// row lie on the screen, the keys hold their captions and the grid scrolls
// sideways; where the form fits it keeps its layout. The suite runs on the
// default offscreen screen and again on 1024 × 768 screens at 96, 120 and
// 144 dots per inch (see CMakeLists.txt).

#include "dataselect/screens/TDataSentakuBox.h"

#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/DataSentakuFitFixture.h"
#include "foundation/program/SystemDef.h"

#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class DataSentakuFitTest : public dstest::DataSentakuFitFixture {};

using dstest::Describe;

TEST_F(DataSentakuFitTest, TheFormItsButtonsAndItsKeysLieOnTheScreen)
{
    TDataSentakuBox box;
    ASSERT_NO_FATAL_FAILURE(Show(box));
    const QRect area = box.screen()->availableGeometry();
    const QSize frame = box.frameGeometry().size() - box.size();
    const bool roomy = area.width() >= 992 + frame.width() && area.height() >= 564 + frame.height();
    SCOPED_TRACE("screen " + Describe(area) + ", form " + Describe(box.frameGeometry()));

    EXPECT_TRUE(area.contains(box.frameGeometry()));
    const std::pair<const char*, QWidget*> parts[] = {{"情報", box.btnDataInfo},
                                                      {"更新", box.btnListUpdate},
                                                      {"共有取得", box.btnKyoyuDataDown},
                                                      {"grid", box.PerfectGrid1},
                                                      {"ESC", box.ESC},
                                                      {"F8", box.F8},
                                                      {"F12", box.F12}};
    for (const auto& [name, part] : parts) {
        const QRect inForm(part->mapTo(&box, QPoint(0, 0)), part->size());
        EXPECT_TRUE(box.rect().contains(inForm)) << name << " at " << Describe(inForm);
        EXPECT_TRUE(area.contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size()))) << name;
    }
    // Each key shows its whole caption and none covers another.
    const TxPlButton* keys[] = {box.ESC, box.F1, box.F2, box.F3, box.F4, box.F5, box.F6, box.F7, box.F8, box.F12};
    for (const TxPlButton* key : keys) {
        EXPECT_GE(key->width(), key->fontMetrics().horizontalAdvance(key->CaptionA().Caption))
            << key->CaptionA().Caption.toStdString();
        for (const TxPlButton* other : keys)
            EXPECT_TRUE(key == other || !key->geometry().intersects(other->geometry()))
                << key->objectName().toStdString() << " and " << other->objectName().toStdString();
    }
    // The command buttons clear the check box on their left.
    EXPECT_FALSE(box.btnCloudShare->isVisible() &&
                 box.btnCloudShare->geometry().intersects(box.cboxKyoyuDataAuto->geometry()));
    EXPECT_FALSE(box.btnKyoyuDataUp->geometry().intersects(box.cboxKyoyuDataAuto->geometry()));

    TPerfectGrid* grid = box.PerfectGrid1;
    int columns = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        columns += grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
    if (columns > grid->viewport()->width()) {
        EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0) << "columns " << columns;
    }

    if (roomy) {
        // Room enough: the form as laid out.
        EXPECT_EQ(box.size(), QSize(992, 564));
        EXPECT_EQ(box.F12->geometry(), QRect(886, 84, 90, 26));
        EXPECT_EQ(grid->geometry(), QRect(15, 64, 961, 368));
    }

    // A click on F12 where it is drawn chooses the row.
    grid->setFocus();
    grid->MoveCursor(0, TDataSentakuBox::colName);
    box.UpdateFunctionKeys();
    QTest::mouseClick(box.F12, Qt::LeftButton);
    EXPECT_EQ(box.result(), 1);
    EXPECT_EQ(SystemDef.DataDir, world_->Folder(1));
}

}  // namespace
