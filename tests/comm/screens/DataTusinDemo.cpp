// Draws the communication screen's two list forms (relay folders, cloud
// areas), the password confirmation, and the windows a cloud-share
// transfer opens over the screen (check, progress, deletion) and the relay
// send's progress with the web-analysis line to PNGs, for looking at them.

#include "comm/relay/RelayAreaRows.h"
#include "comm/screens/DataTusinTransferScreen.h"
#include "comm/screens/TfmDataTusin.h"
#include "comm/screens/TfmTusinSettiPas.h"
#include "comm/screens/TfmWaitMess.h"
#include "controls/widgets/TPerfectGrid.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/ColourDefaults.h"
#include "foundation/program/SystemDef.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    comm::TRelayServerInfo info;
    for (int i : {0, 2, 5}) {
        comm::TRelayAreaRecord& r = info.Areas[static_cast<std::size_t>(i)];
        r.DataName = i == 0 ? "株式会社レドリクス商事" : i == 2 ? "医療法人 さくら会" : "有限会社テスト工業";
        r.FiscalYear = "2024";
        r.PeriodStartText = "2024/04/01 00:00";
        r.PeriodEndText = "2025/03/31 00:00";
        r.SentAtText = "2024/05/06 07:08";
        r.ReceivedAtText = i == 0 ? "2024/05/07 10:11" : "-";
        r.Version = i == 5 ? "0703" : "1500";
        r.AreaStatus = i == 0 ? "2" : "1";
    }
    AccInf.CLOUD_LINE = 3;
    // The colours a new operator starts with.
    SystemDef.ColHeaderColor = DefColHeaderColor;
    SystemDef.ClientColor = DefClientColor;
    SystemDef.ClientColor1 = DefClientColor1;
    SystemDef.ClientColor2 = DefClientColor2;
    SystemDef.ActiveColor = DefActiveColor;
    for (int kind : {1, 25}) {
        TfmDataTusin screen(nullptr, {});
        screen.SetParams({"SyoriType=" + std::to_string(kind)});
        screen.Relay().ServerInfo = info;
        screen.PrepareSyoriType();
        screen.FillAreaGrid();
        screen.show();
        QApplication::processEvents();
        screen.grab().save(folder + QStringLiteral("/datatusin-kind%1.png").arg(kind));
    }
    TfmTusinSettiPas password;
    password.show();
    QApplication::processEvents();
    password.grab().save(folder + QStringLiteral("/tusinsettipas.png"));
    TfmWaitMess wait;
    wait.UseSendTexts(false);
    wait.Step(1, comm::TProgressStep::Done);
    wait.Step(2, comm::TProgressStep::Running);
    wait.show();
    QApplication::processEvents();
    wait.grab().save(folder + QStringLiteral("/waitmess.png"));

    // The windows of a cloud-share receive and of a deletion, as the
    // transfers open them over the screen.
    TfmDataTusin screen(nullptr, {});
    TDataTusinTransferScreen transfer(screen);
    const auto save = [&](const QString& name) {
        QApplication::processEvents();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != &screen && window != &password && window != &wait)
                window->grab().save(folder + QStringLiteral("/%1.png").arg(name));
    };
    transfer.OpenCheckWindow();
    save(QStringLiteral("cloudcheck-running"));
    transfer.CheckWindowDone();
    save(QStringLiteral("cloudcheck-done"));
    transfer.CloseCheckWindow();
    transfer.OpenProgress(true, true, "");
    transfer.Progress(1, comm::TProgressStep::Done);
    transfer.Progress(2, comm::TProgressStep::Running);
    save(QStringLiteral("cloudreceive-progress"));
    transfer.CloseProgress();
    // A relay send followed by the web-analysis upload: its fifth line
    // before the send and while the upload runs.
    transfer.OpenProgress(false, false, "");
    transfer.ShowAnalysisLine(true);
    save(QStringLiteral("relaysend-analysis-start"));
    for (int line = 1; line <= 4; ++line)
        transfer.Progress(line, comm::TProgressStep::Done);
    transfer.Progress(5, comm::TProgressStep::Running);
    save(QStringLiteral("relaysend-analysis-running"));
    transfer.CloseProgress();
    transfer.OpenDeleteProgress();
    save(QStringLiteral("delete-progress"));
    transfer.CloseProgress();
    return 0;
}
