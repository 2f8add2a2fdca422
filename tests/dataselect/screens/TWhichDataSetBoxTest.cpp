// The take-out or bring-back question.

#include "dataselect/screens/TWhichDataSetBox.h"

#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(WhichDataSetBoxTest, DataTakenOutCanOnlyComeBack)
{
    struct Case {
        int TakenOut;
        bool OutEnabled;
        bool BackChecked;
        int Answer;
    };
    const Case cases[] = {{0, true, false, 0}, {1, false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TakenOut);
        TWhichDataSetBox box;
        // Answer starts at 0, so in the second case the expected 1 can only come from the box's
        // own choice.
        box.Answer = 0;
        box.TakenOut = c.TakenOut;
        // Mode 1 is the take-out or bring-back question, and TakenOut must be set before it. With
        // nothing taken out (0), the take-out button stays enabled and has focus; with data out
        // (1), it is disabled, and bring-back is checked and focused.
        box.SetWhichDataSetMode(1);
        box.show();
        EXPECT_EQ(box.btnMochidashi->isEnabled(), c.OutEnabled);
        EXPECT_EQ(box.btnMochikaeri->isChecked(), c.BackChecked);
        EXPECT_EQ(box.focusWidget(),
                  c.BackChecked ? static_cast<QWidget*>(box.btnMochikaeri) : static_cast<QWidget*>(box.btnMochidashi));
        // F12 on the focused button is expected to accept the box with result 1 and leave the
        // checked choice in Answer: 0 for take-out, 1 for bring-back.
        QTest::keyClick(box.focusWidget(), Qt::Key_F12);
        EXPECT_EQ(box.result(), 1);
        EXPECT_EQ(box.Answer, c.Answer);
    }
}

TEST(WhichDataSetBoxTest, BringingBackIsChosenByHand)
{
    TWhichDataSetBox box;
    box.SetWhichDataSetMode(1);
    box.show();
    // Choosing bring-back by hand and pressing OK gives Answer 1; Cancel afterwards sets result 2.
    box.btnMochikaeri->click();
    box.btnOK->Click();
    EXPECT_EQ(box.Answer, 1);
    box.btnCancel->Click();
    EXPECT_EQ(box.result(), 2);
}

}  // namespace
