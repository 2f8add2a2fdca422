/*
 * Fills the comparison window TfmHikakuMess2 for the relay-folder checks. FillLines writes the
 * name and period lines, and a layout chosen from the differing items gives Arrange the positions.
 * The Ask and Show functions build a window, run it modally and read the answer from
 * HikakuMess2Result rather than from exec. Dates are converted to the era display only in the
 * overwrite window.
 */
#include "comm/screens/RelayDifferenceWindows.h"

#include "comm/screens/OpenCompanyFacts.h"
#include "comm/screens/TfmHikakuMess2.h"
#include "foundation/hooks/UserMessage.h"

#include <QLabel>

namespace {

using comm::TRelayFolderDifferences;
using TLayout = TfmHikakuMess2::TLayout;

// Top of the second title line whenever that line is placed.
constexpr int Title2Top = 36;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Period(const std::string& start, const std::string& end)
{
    return Q(start) + QStringLiteral(" ～ ") + Q(end);
}

// The name and period lines; era: the dates as the operator's era display
// shows them.
void FillLines(TfmHikakuMess2& window, const TRelayFolderDifferences& d, bool era)
{
    const auto date = [era](const std::string& text) {
        // ComparisonDateText runs only when era is true. The refusal and other-name windows pass
        // false and show the dates as stored.
        return era ? comm::ComparisonDateText(text, comm::ProgramEraDisplay()) : text;
    };
    window.Label5->setText(QStringLiteral("現在利用中の商号　：　") + Q(d.CurrentName));
    window.Label6->setText(QStringLiteral("中継サーバーの商号：　") + Q(d.ServerName));
    window.Label8->setText(QStringLiteral("現在利用中の会計期間　：　") +
                           Period(date(d.CurrentStart), date(d.CurrentEnd)));
    window.Label9->setText(QStringLiteral("中継サーバーの会計期間：　") +
                           Period(date(d.ServerStart), date(d.ServerEnd)));
    // The labels are resized after their texts are set so that their widths fit the new texts.
    for (QLabel* label : {window.Label5, window.Label6, window.Label8, window.Label9})
        label->adjustSize();
}

// The places of the send question by the items that differ.
TLayout OverwriteLayout(const TRelayFolderDifferences& d)
{
    // The third member lists the tops of the name group and the fourth the period group; a group
    // that does not differ gets an empty array. A differing password adds 63 as the second member
    // and moves both groups down.
    if (d.Password && d.Name && d.Period)
        return {Title2Top, 63, {87, 108, 124}, {151, 172, 188}, 226, 302};
    if (d.Password && d.Name)
        return {Title2Top, 63, {89, 110, 126}, {}, 170, 250};
    // Password with Period but not Name also lands here and places the period group.
    if (d.Password)
        return {Title2Top, 63, {}, {89, 110, 126}, 170, 250};
    if (d.Name && d.Period)
        return {Title2Top, 0, {69, 90, 106}, {133, 154, 170}, 220, 300};
    if (d.Name)
        return {Title2Top, 0, {69, 90, 106}, {}, 150, 230};
    // Period alone lands here; AskOverwriteRelayData never gets here with nothing differing,
    // because it returns 2 first.
    return {Title2Top, 0, {}, {69, 90, 106}, 150, 230};
}

// The places of the receive refusal by the items that differ and whether
// the second title line shows.
TLayout RefusalLayout(const TRelayFolderDifferences& d, bool title2)
{
    // Without the second title line everything moves up. For example, with Name only and
    // switchData false, shift is 20, giving name tops {49,70,86} and last members 130 and 210.
    // With Name and Period the move is 30 instead, giving {39,60,76}, {103,124,140}, 190 and 270.
    const int shift = title2 ? 0 : 20;
    if (d.Name && d.Period) {
        const int both = title2 ? 0 : 30;
        return {title2 ? Title2Top : 0,
                0,
                {69 - both, 90 - both, 106 - both},
                {133 - both, 154 - both, 170 - both},
                220 - both,
                300 - both};
    }
    const std::array<int, 3> lines{69 - shift, 90 - shift, 106 - shift};
    return {title2 ? Title2Top : 0,
            0,
            d.Name ? lines : std::array<int, 3>{},
            d.Name ? std::array<int, 3>{} : lines,
            150 - shift,
            230 - shift};
}

}  // namespace

std::unique_ptr<TfmHikakuMess2> NewOverwriteWindow(QWidget* owner, const TRelayFolderDifferences& d)
{
    auto window = std::make_unique<TfmHikakuMess2>(owner);
    FillLines(*window, d, true);
    window->Arrange(OverwriteLayout(d));
    return window;
}

std::unique_ptr<TfmHikakuMess2> NewReceiveRefusalWindow(QWidget* owner, const TRelayFolderDifferences& d,
                                                        bool switchData)
{
    auto window = std::make_unique<TfmHikakuMess2>(owner);
    // Label2 below always gets its text; only RefusalLayout's title top depends on switchData.
    window->Label1->setText(QStringLiteral("中継サーバーのデータと下記相違点があるため受信出来ません。"));
    window->Label1->adjustSize();
    window->Label2->setText(QStringLiteral("データを切り換えて実行して下さい。"));
    window->Label2->adjustSize();
    FillLines(*window, d, false);
    window->Arrange(RefusalLayout(d, switchData));
    window->UseSingleOkButton();
    return window;
}

std::unique_ptr<TfmHikakuMess2> NewOtherNameWindow(QWidget* owner, const TRelayFolderDifferences& d)
{
    auto window = std::make_unique<TfmHikakuMess2>(owner);
    window->Label1->setText(QStringLiteral("商号が違いますが、受信を続行しますか？"));
    window->Label1->adjustSize();
    FillLines(*window, d, false);
    window->Arrange({0, 0, {49, 70, 86}, {}, 130, 210});
    return window;
}

int AskOverwriteRelayData(QWidget* owner, const TRelayFolderDifferences& d)
{
    if (!d.Any())
        return 2;
    // When only the password differs, a plain Yes/No message replaces the window: Yes gives 1, and
    // any other answer gives -1.
    if (!d.Name && !d.Period)
        return ShowUserMessage(
                   "中継サーバーに下記相違点のあるデータが存在します。このまま送信して上書きしてもいいですか？"
                   "\r\n\r\nパスワードが違います。",
                   TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes
                   ? 1
                   : -1;
    // The window is a temporary that is destroyed when exec returns; the answer survives in
    // HikakuMess2Result, where 1 means agreed.
    NewOverwriteWindow(owner, d)->exec();
    return HikakuMess2Result == 1 ? 1 : -1;
}

void ShowReceiveRefusal(QWidget* owner, const TRelayFolderDifferences& d, bool switchData)
{
    // Only an OK button is shown, so no answer is read.
    NewReceiveRefusalWindow(owner, d, switchData)->exec();
}

bool AskReceiveUnderOtherName(QWidget* owner, const TRelayFolderDifferences& d)
{
    NewOtherNameWindow(owner, d)->exec();
    return HikakuMess2Result == 1;
}
