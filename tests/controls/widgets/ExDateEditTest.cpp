/*
 * Drives the Japanese date and time edit TLedrixExDateEdit on a shown test form. The tests cover
 * how dates become era, year, month and day boxes and back, which entries are refused with an
 * EAbort and a message, how minimum and maximum dates narrow the era list, how Tab and Enter walk
 * the boxes, and the layout and colours. The fixture sends every user message to a recording
 * presenter that answers OK. It puts a plain line edit before the date edit as a place for the
 * focus to leave to, and gives the edit five eras, newest first.
 */
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "FormFixture.h"
#include "controlrules/Abort.h"
#include "controls/widgets/TLedrixExDateEdit.h"
#include "controls/widgets/VclColors.h"
#include "foundation/hooks/UserMessage.h"
#include "support/UserKeys.h"

namespace {

// Keeps each message and answers mrOk, so a refusal never waits on a box.
class RecordingPresenter : public IMessagePresenter {
public:
    TModalResult Present(const TUserMessage& message) override
    {
        messages.push_back(message);
        return mrOk;
    }
    std::vector<TUserMessage> messages;
};

// Each era has its name, letter, first day and first Western year. 2024-06-07 falls in the first
// era, as its sixth year: 2024 - 2019 + 1.
TGengoArray Eras()
{
    return {{"令和", "R", EncodeDate(2019, 5, 1), 2019},
            {"平成", "H", EncodeDate(1989, 1, 8), 1989},
            {"昭和", "S", EncodeDate(1926, 12, 25), 1926},
            {"大正", "T", EncodeDate(1912, 7, 30), 1912},
            {"明治", "M", EncodeDate(1868, 9, 8), 1868}};
}

class ExDateEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown sets nullptr, so the recording presenter does not outlive the fixture.
        SetMessagePresenter(&presenter);
        // Added before the edit, so it can take the focus away from the edit.
        before = form.Add<QLineEdit>();
        edit = form.Add<TLedrixExDateEdit>();
        edit->SetWarekiTable(Eras());
        // The form must be active for the focus checks below.
        form.ShowActive();
    }
    void TearDown() override { SetMessagePresenter(nullptr); }
    QLineEdit* Box(TExDateBox b) const { return edit->NumberBox(b); }
    // Only sets the boxes; nothing is validated until GetExDateEditValue runs.
    void Fill(int era, const char* y, const char* m, const char* d)
    {
        edit->EraBox()->setCurrentIndex(era);
        Box(dbYear)->setText(y);
        Box(dbMonth)->setText(m);
        Box(dbDay)->setText(d);
    }
    // GetExDateEditValue as a handler calls it: an abort is caught at the edge.
    bool Aborts()
    {
        // A refused entry throws EAbort after any message is shown and after the focus is moved to
        // the box at fault.
        try {
            edit->GetExDateEditValue();
            return false;
        } catch (const EAbort&) {
            return true;
        }
    }

    RecordingPresenter presenter;
    TestForm form;
    QLineEdit* before = nullptr;
    TLedrixExDateEdit* edit = nullptr;
};

TEST_F(ExDateEditTest, NewestEraShownFirst)
{
    edit->SetExDateEditValue(EncodeDate(2024, 6, 7));
    EXPECT_EQ(edit->EraBox()->currentText(), "令和");
    EXPECT_EQ(Box(dbYear)->text(), "6");
    EXPECT_EQ(Box(dbMonth)->text(), "6");
    EXPECT_EQ(Box(dbDay)->text(), "7");
    EXPECT_EQ(edit->GetExDateEditValue(), EncodeDate(2024, 6, 7));
    EXPECT_TRUE(presenter.messages.empty());
}

TEST_F(ExDateEditTest, BothFormsListWesternFirst)
{
    // rsBoth puts "西暦" at index 0, so Fill(0, ...) enters a Western year.
    edit->SetGengo(rsBoth);
    EXPECT_EQ(edit->EraBox()->itemText(0), "西暦");
    Fill(0, "1872", "12", "31");
    // 1872 is refused with ExDateMsgBefore1873, shown as information under the caption "日付時刻入力".
    EXPECT_TRUE(Aborts());
    ASSERT_EQ(presenter.messages.size(), 1u);
    EXPECT_EQ(presenter.messages[0].Text, ExDateMsgBefore1873);
    EXPECT_EQ(presenter.messages[0].Caption, "日付時刻入力");
    EXPECT_EQ(presenter.messages[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(QApplication::focusWidget(), Box(dbYear));
    Box(dbYear)->setText("1990");
    // The same month and day with 1990 are accepted.
    EXPECT_EQ(edit->GetExDateEditValue(), EncodeDate(1990, 12, 31));
}

// The era year box takes two digits; the Western item of the both-forms
// box reaches 2999 with four.
TEST_F(ExDateEditTest, Year2999WithEras)
{
    edit->SetGengo(rsBoth);
    Fill(0, "2999", "1", "1");
    // Year 2999 itself is refused, with ExDateMsg2999.
    ASSERT_TRUE(Aborts());
    EXPECT_EQ(presenter.messages.back().Text, ExDateMsg2999);
    // Writing the year form validates too, and refuses while the entry is wrong.
    EXPECT_THROW(edit->SetGengo(rsWareki), EAbort);
    EXPECT_EQ(edit->Gengo(), rsBoth);
    edit->ClearExDateEdit();
    edit->SetGengo(rsWareki);
    Box(dbYear)->setText("981");
    // The era year box keeps two digits, so "981" is cut to "98".
    EXPECT_EQ(Box(dbYear)->text(), "98");
}

TEST_F(ExDateEditTest, ErrorsStopWithoutAMessageWhenNotDisplayed)
{
    // With DisplayError off, a refusal still aborts and moves the focus, but shows nothing. Here
    // the empty month sends the focus to the month box.
    edit->DisplayError = false;
    before->setFocus();
    Fill(0, "6", "", "1");
    EXPECT_TRUE(Aborts());
    EXPECT_TRUE(presenter.messages.empty());
    EXPECT_EQ(QApplication::focusWidget(), Box(dbMonth));
}

TEST_F(ExDateEditTest, EmptyEditAllowedOrNot)
{
    // An empty edit gives 0 without a message while emptiness is allowed.
    EXPECT_EQ(edit->GetExDateEditValue(), 0);
    EXPECT_TRUE(presenter.messages.empty());
    EXPECT_TRUE(edit->IsEmpty());
    edit->SetCanEmpty(false);
    ASSERT_TRUE(Aborts());
    // After SetCanEmpty(false) the same empty edit is refused.
    EXPECT_EQ(presenter.messages.back().Text, "入力欄が全て空白です．　　");
}

TEST_F(ExDateEditTest, MinDateNarrowsTheEras)
{
    // The minimum equals the first era's first day, so every older era drops out.
    edit->SetMinDate(EncodeDate(2019, 5, 1));
    ASSERT_EQ(edit->EraBox()->count(), 1);
    EXPECT_EQ(edit->EraBox()->itemText(0), "令和");
    // 0 removes the lower bound and all five eras return.
    edit->SetMinDate(0);
    EXPECT_EQ(edit->EraBox()->count(), 5);
    edit->SetMaxDate(EncodeDate(2000, 1, 1));
    // A maximum in 2000 drops 令和, leaving 平成 first.
    EXPECT_EQ(edit->EraBox()->itemText(0), "平成");
    edit->SetExDateEditValue(EncodeDate(2024, 1, 1));
    // A 2024 value comes back as the maximum, 2000-01-01.
    EXPECT_EQ(edit->GetExDateEditValue(), EncodeDate(2000, 1, 1));
}

TEST_F(ExDateEditTest, TwelveHourEntry)
{
    edit->SetEditStyle(desHourMinute);
    edit->SetEditAmpm(true);
    // Index 1 with hour 11 gives 23:00. The value also carries today's date, Date().
    edit->AmpmBox()->setCurrentIndex(1);
    Box(dbHour)->setText("11");
    Box(dbMinute)->setText("0");
    EXPECT_EQ(edit->GetExDateEditValue(), Date() + EncodeTime(23, 0, 0, 0));
    Box(dbHour)->setText("12");
    // In twelve-hour entry, hour 12 is refused and the focus goes to the hour box.
    ASSERT_TRUE(Aborts());
    EXPECT_EQ(presenter.messages.back().Text, "時刻の入力可能な値は11時59分59秒までです．　　");
    EXPECT_EQ(QApplication::focusWidget(), Box(dbHour));
}

TEST_F(ExDateEditTest, TimeOnlyValues)
{
    edit->SetEditStyle(desHourMinute);
    // 0.5 of a day is 12:00, so the hour box reads "12" and the minute box "0"; reading back adds
    // today's date.
    edit->SetExDateEditValue(0.5);
    EXPECT_EQ(Box(dbHour)->text(), "12");
    EXPECT_EQ(Box(dbMinute)->text(), "0");
    EXPECT_EQ(edit->GetExDateEditValue(), Date() + 0.5);
    // 0 empties the time boxes.
    edit->SetExDateEditValue(0);
    EXPECT_EQ(Box(dbHour)->text(), "");
    EXPECT_TRUE(edit->IsEmpty());
}

TEST_F(ExDateEditTest, OnlyDigitsAndDeleteInTheEraBox)
{
    Box(dbYear)->setFocus();
    // Letters are dropped from the number boxes.
    QTest::keyClicks(Box(dbYear), "a1b2");
    EXPECT_EQ(Box(dbYear)->text(), "12");
    edit->EraBox()->setFocus();
    edit->EraBox()->setCurrentIndex(1);
    int changes = 0;
    edit->OnChange = [&](QObject* sender) {
        if (sender == edit->EraBox())
            ++changes;
    };
    // Typed letters do not change the era. Delete clears the choice to -1 and fires OnChange
    // exactly once.
    QTest::keyClicks(edit->EraBox(), "x");
    EXPECT_EQ(edit->EraBox()->currentIndex(), 1);
    QTest::keyClick(edit->EraBox(), Qt::Key_Delete);
    EXPECT_EQ(edit->EraBox()->currentIndex(), -1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ExDateEditTest, TabAndEnterWalkTheBoxesRound)
{
    Box(dbYear)->setFocus();
    // Tab and Enter both move forward. From the day box the walk goes round to the era box, and
    // Shift+Tab goes back.
    QTest::keyClick(Box(dbYear), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box(dbMonth));
    QTest::keyClick(Box(dbMonth), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Box(dbDay));
    QTest::keyClick(Box(dbDay), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit->EraBox());
    QTest::keyClick(edit->EraBox(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Box(dbDay));
}

// With every other box of the edit hidden or disabled the walk finds none:
// the focus stays in the box.
TEST_F(ExDateEditTest, WalkWithNoOtherBoxStays)
{
    // With the era box off and only the year shown, the year box is the edit's only box.
    edit->SetEditGengo(false);
    edit->SetEditStyle(desYear);
    Box(dbYear)->setFocus();
    QTest::keyClick(Box(dbYear), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box(dbYear));
    QTest::keyClick(Box(dbYear), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Box(dbYear));
}

TEST_F(ExDateEditTest, EditPassesItsFocusToTheFirstBox)
{
    // Focusing the edit passes the focus to its first shown box: the era box, or the year box once
    // the era is off.
    edit->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), edit->EraBox());
    edit->SetEditGengo(false);
    before->setFocus();
    edit->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), Box(dbYear));
}

TEST_F(ExDateEditTest, ExitCheckValidatesOnLeaving)
{
    // With ExitCheck set, leaving the edit validates it. 令和6年2月30日 does not exist, so the focus
    // returns to the year box.
    edit->ExitCheck = true;
    Box(dbYear)->setFocus();
    Fill(0, "6", "2", "30");
    before->setFocus();
    ASSERT_EQ(presenter.messages.size(), 1u);
    EXPECT_EQ(presenter.messages[0].Text, "日付が正しくありません（変換できません）．　　");
    EXPECT_EQ(QApplication::focusWidget(), Box(dbYear));
}

// A date the calendar does not have is refused once it is typed out, without
// ExitCheck: on walking on from the day box with Enter or Tab. The texts stay
// for a fix and the focus goes to the year box.
TEST_F(ExDateEditTest, DatesThatDoNotExistAreRefusedOnceTyped)
{
    struct Case {
        const char* year;
        const char* month;
        const char* day;
        bool exists;
    };
    const Case cases[] = {
        {"7", "2", "30", false},  // 令和7年2月30日
        {"7", "4", "31", false},
        {"7", "2", "29", false},  // 2025 is a common year
        {"6", "2", "29", true},   // 2024 is a leap year
    };
    for (const Case& c : cases) {
        for (Qt::Key walk : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(c.month) + "/" + c.day + (walk == Qt::Key_Tab ? " Tab" : " Enter"));
            presenter.messages.clear();
            edit->ClearExDateEdit();
            edit->EraBox()->setCurrentIndex(0);
            Box(dbYear)->setFocus();
            QTest::keyClicks(Box(dbYear), c.year);
            // UserKeyClick acts on the focused box, walking year, month and day in turn.
            UserKeyClick(Qt::Key_Return);
            QTest::keyClicks(Box(dbMonth), c.month);
            UserKeyClick(Qt::Key_Return);
            QTest::keyClicks(Box(dbDay), c.day);
            UserKeyClick(walk);
            EXPECT_EQ(Box(dbDay)->text(), c.day);
            if (c.exists) {
                EXPECT_TRUE(presenter.messages.empty());
                // An existing date passes, and the walk goes round to the era box as in
                // TabAndEnterWalkTheBoxesRound.
                EXPECT_EQ(QApplication::focusWidget(), edit->EraBox());
                continue;
            }
            ASSERT_EQ(presenter.messages.size(), 1u);
            EXPECT_EQ(presenter.messages[0].Text, "日付が正しくありません（変換できません）．　　");
            EXPECT_EQ(QApplication::focusWidget(), Box(dbYear));
            // The month text stays as typed after the refusal.
            EXPECT_EQ(Box(dbMonth)->text(), c.month);
        }
    }
}

// A date typed halfway is not judged before its day is in.
TEST_F(ExDateEditTest, HalfTypedDateIsNotJudged)
{
    // Changing the month to 2 makes 2月30日, but the day box is not walked past, so nothing is
    // judged.
    edit->SetExDateEditValue(EncodeDate(2025, 1, 30));
    Box(dbMonth)->setFocus();
    Box(dbMonth)->selectAll();
    QTest::keyClicks(Box(dbMonth), "2");
    UserKeyClick(Qt::Key_Return);
    EXPECT_TRUE(presenter.messages.empty());
    EXPECT_EQ(QApplication::focusWidget(), Box(dbDay));
}

TEST_F(ExDateEditTest, NegativeSpaceWidthPutsTheTimeOnASecondRow)
{
    edit->SetEditStyle(desYearMonthDayHM);
    const int row = Box(dbYear)->height();
    EXPECT_EQ(Box(dbHour)->y(), 0);
    EXPECT_GT(Box(dbHour)->x(), Box(dbDay)->x());
    // A negative space width puts the time on a second row at x 0. The gap is 2, so the hour box
    // sits at row + 2 and the edit is 2 * row + 2 high.
    edit->SetSpaceWidth(-2);
    EXPECT_EQ(Box(dbHour)->y(), row + 2);
    EXPECT_EQ(Box(dbHour)->x(), 0);
    EXPECT_EQ(edit->height(), 2 * row + 2);
}

TEST_F(ExDateEditTest, LayoutOfTheDateRow)
{
    const QFontMetrics fm(edit->font());
    // The edit is the font height plus 8 high, and the era box is as wide as "0000" plus 26. The
    // year box overlaps the era box by 2, and the month box overlaps the year label by 3.
    EXPECT_EQ(edit->height(), fm.height() + 8);
    EXPECT_EQ(edit->EraBox()->width(), fm.horizontalAdvance("0000") + 26);
    EXPECT_EQ(Box(dbYear)->x(), edit->EraBox()->width() - 2);
    EXPECT_EQ(edit->Label(dbYear)->x(), Box(dbYear)->x() + Box(dbYear)->width());
    EXPECT_EQ(Box(dbMonth)->x(), edit->Label(dbYear)->x() + edit->Label(dbYear)->width() - 3);
    EXPECT_EQ(edit->width(), edit->Label(dbDay)->x() + edit->Label(dbDay)->width());
    // The hour box is not shown in the default date style.
    EXPECT_FALSE(Box(dbHour)->isVisibleTo(edit));
}

TEST_F(ExDateEditTest, DisabledColours)
{
    edit->setEnabled(false);
    // A disabled edit paints its number boxes in white on the grey-text colour and disables the
    // era box; enabling it again restores the white base.
    EXPECT_EQ(Box(dbYear)->palette().color(QPalette::Base), vcl::clGrayText);
    EXPECT_EQ(Box(dbYear)->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_FALSE(edit->EraBox()->isEnabled());
    edit->setEnabled(true);
    EXPECT_EQ(Box(dbYear)->palette().color(QPalette::Base), QColor(Qt::white));
}

}  // namespace
