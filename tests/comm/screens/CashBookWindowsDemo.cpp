// Draws the windows of the cash-book kinds to PNGs, for looking at them:
// the server check of the cash-book folders, the question before a send
// over differing data, the refusals of a receive and the question before a
// master receive under another company name.

#include "comm/screens/RelayDifferenceWindows.h"
#include "comm/screens/TfmDataTusin.h"
#include "comm/screens/TfmHikakuMess2.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/ColourDefaults.h"
#include "foundation/program/SystemDef.h"
#include "support/SampleRelayDifferences.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

// Saves the modal window that opens next and answers no (or OK).
void SaveWhenShown(const QString& path)
{
    QTimer::singleShot(200, [path] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return SaveWhenShown(path);
        modal->grab().save(path);
        auto* window = qobject_cast<TfmHikakuMess2*>(modal);
        (window->Button2->isVisible() ? window->Button2 : window->Button1)->click();
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    SystemDef.ColHeaderColor = DefColHeaderColor;
    SystemDef.ClientColor = DefClientColor;
    SystemDef.ClientColor1 = DefClientColor1;
    SystemDef.ClientColor2 = DefClientColor2;
    SystemDef.ActiveColor = DefActiveColor;

    comm::TRelayServerInfo info;
    for (int i : {0, 1}) {
        comm::TRelayAreaRecord& r = info.Areas[static_cast<std::size_t>(i)];
        r.DataName = i == 0 ? "株式会社レドリクス商事" : "株式会社レドリクス";
        r.FiscalYear = "2025";
        r.PeriodStart = r.PeriodStartText = i == 0 ? "2025/04/01 00:00" : "2024/04/01 00:00";
        r.PeriodEnd = r.PeriodEndText = i == 0 ? "2026/03/31 00:00" : "2025/03/31 00:00";
        r.SentAtText = "2025/05/06 07:08";
        r.ReceivedAtText = "-";
        r.Version = "0000";
    }
    TfmDataTusin screen(nullptr, {});
    screen.SetParams({"SyoriType=8"});
    screen.Relay().ServerInfo = info;
    screen.PrepareSyoriType();
    screen.show();
    QApplication::processEvents();
    screen.grab().save(folder + QStringLiteral("/datatusin-kind8.png"));

    comm::TRelayFolderDifferences d = dbtest::SampleRelayDifferences();
    SaveWhenShown(folder + QStringLiteral("/hikaku-send-all.png"));
    AskOverwriteRelayData(&screen, d);
    d.Password = false;
    SaveWhenShown(folder + QStringLiteral("/hikaku-refusal-name-period.png"));
    ShowReceiveRefusal(&screen, d, false);
    d.Name = false;
    SaveWhenShown(folder + QStringLiteral("/hikaku-refusal-period-switch.png"));
    ShowReceiveRefusal(&screen, d, true);
    d.Name = true;
    d.Period = false;
    SaveWhenShown(folder + QStringLiteral("/hikaku-question-name.png"));
    AskReceiveUnderOtherName(&screen, d);
    return 0;
}
