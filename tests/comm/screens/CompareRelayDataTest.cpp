// The comparison before a cash-book or master send over a folder that holds
// data: the open data's cash-book password, company name and fiscal start
// against the folder's, the question or the comparison window with the
// lines of what differs, and the answer.

#include "comm/screens/TfmDataTusin.h"
#include "comm/screens/TfmHikakuMess2.h"
#include "foundation/data/AccInf.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

struct TCase {
    const char* What;
    std::string Name, Start, End, Password;
    bool Yes;  // the operator's answer
    // 2 means nothing needed asking, 1 means the operator agreed to overwrite and -1 means the
    // operator refused, as the cases below show.
    int Expected;
    // What the operator was shown: the question (no window), or the window
    // with these lines at this height (96 dpi); nothing at all when neither.
    bool Question;
    bool PasswordLine, NameLines, PeriodLines;
    // A height of 0 means no window is expected at all.
    int Height;
};

class CompareRelayDataTest : public testing::TestWithParam<TCase> {
protected:
    // AccInf is global. SetUp saves it and fills in the open data, with the cash-book password at
    // index 1. TearDown puts the saved copy back so that no other test sees these values.
    void SetUp() override
    {
        saved_ = AccInf;
        AccInf.SHOUGOU = "東京商事";
        AccInf.KISHU = EncodeDate(2025, 4, 1);
        AccInf.KIMATU = EncodeDate(2026, 3, 31);
        AccInf.CommPasswords[1] = "cb1234";
    }
    void TearDown() override { AccInf = saved_; }

    RecordingMessagePresenter presenter;

private:
    TACCINF saved_;
};

TEST_P(CompareRelayDataTest, AsksOnlyAboutWhatDiffers)
{
    const TCase& c = GetParam();
    TfmDataTusin screen(nullptr, comm::TRelaySettings{});
    // This is folder 1 on the server, the same folder that CompareRelayData(1) compares against.
    comm::TRelayAreaRecord& folder = screen.Relay().ServerInfo.Areas[1];
    folder.DataName = c.Name;
    // The folder's period carries a time, while AccInf holds bare dates. The "same data" case
    // returns 2, so the comparison looks past the " 00:00".
    folder.PeriodStart = c.Start + " 00:00";
    folder.PeriodEnd = c.End + " 00:00";
    folder.Password = c.Password;
    // The presenter answers the plain question. When the window opens, it is answered by a click
    // in the hook below.
    presenter.answers = {c.Yes ? mrYes : mrNo};

    bool windowShown = false;
    const bool window = c.Height > 0;
    if (window)
        WhenModalShows([&](QWidget* modal) {
            auto* w = qobject_cast<TfmHikakuMess2*>(modal);
            ASSERT_NE(nullptr, w);
            windowShown = true;
            EXPECT_EQ(c.PasswordLine, w->Label3->isVisible());
            EXPECT_EQ(c.NameLines, w->Label4->isVisible() && w->Label5->isVisible() && w->Label6->isVisible());
            EXPECT_EQ(c.PeriodLines, w->Label7->isVisible() && w->Label8->isVisible() && w->Label9->isVisible());
            EXPECT_TRUE(w->Label2->isVisible());
            if (c.NameLines) {
                EXPECT_EQ(QString::fromStdString("中継サーバーの商号：　" + c.Name), w->Label6->text());
            }
            if (c.PeriodLines) {
                EXPECT_EQ(QStringLiteral("現在利用中の会計期間　：　2025/04/01 ～ 2026/03/31"), w->Label8->text());
            }
            const qreal ppi = w->screen()->logicalDotsPerInch();
            // Heights are given at 96 dpi and scaled to the screen, so a height of 230 must
            // measure 345 at 144 dpi.
            EXPECT_EQ(qRound(c.Height * ppi / 96.0), w->height());
            (c.Yes ? w->Button1 : w->Button2)->click();
        });
    EXPECT_EQ(c.Expected, screen.CompareRelayData(1)) << c.What;
    EXPECT_EQ(window, windowShown) << c.What;
    // A password difference alone is asked as a plain question. Together with a start difference,
    // it appears as a window line instead.
    if (c.Question) {
        ASSERT_EQ(1u, presenter.shown.size()) << c.What;
        EXPECT_EQ(
            "中継サーバーに下記相違点のあるデータが存在します。このまま送信して上書きしてもいいですか？\r\n\r\n"
            "パスワードが違います。",
            presenter.shown[0].Text);
    } else {
        EXPECT_TRUE(presenter.shown.empty()) << c.What;
    }
}

// A different fiscal end alone does not count. The window height grows with its lines: 230 for the
// name, 250 for password and start, 300 for name and start, and 302 for all three.
INSTANTIATE_TEST_SUITE_P(Outcomes, CompareRelayDataTest,
                         testing::Values(TCase{"the same data", "東京商事", "2025/04/01", "2026/03/31", "cb1234", true,
                                               2, false, false, false, false, 0},
                                         TCase{"another fiscal end only", "東京商事", "2025/04/01", "2026/06/30",
                                               "cb1234", false, 2, false, false, false, false, 0},
                                         TCase{"another password, agreed", "東京商事", "2025/04/01", "2026/03/31", "xx",
                                               true, 1, true, false, false, false, 0},
                                         TCase{"another password, refused", "東京商事", "2025/04/01", "2026/03/31",
                                               "xx", false, -1, true, false, false, false, 0},
                                         TCase{"another name, agreed", "大阪商事", "2025/04/01", "2026/03/31", "cb1234",
                                               true, 1, false, false, true, false, 230},
                                         TCase{"another name and start", "大阪商事", "2024/04/01", "2025/03/31",
                                               "cb1234", true, 1, false, false, true, true, 300},
                                         TCase{"password and start, refused", "東京商事", "2024/04/01", "2025/03/31",
                                               "xx", false, -1, false, true, false, true, 250},
                                         TCase{"everything, refused", "大阪商事", "2024/04/01", "2025/03/31", "xx",
                                               false, -1, false, true, true, true, 302}));

}  // namespace
