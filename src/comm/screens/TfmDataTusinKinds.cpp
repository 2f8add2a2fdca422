// The processing kinds of the communication screen: the process interface's
// run of kinds 1 to 10 with the kind's checks and the cash-book kinds' send
// or receive, the reading of the server information for the lists, and the
// area choice of the communication settings (kinds 25 and 26).

#include "comm/cashbookexchange/CashBookKindRun.h"
#include "comm/datafile/CommSettingsStore.h"
#include "comm/datafile/ProcessKindChecks.h"
#include "comm/datafile/TransferDataFile.h"
#include "comm/relay/ExceptionReport.h"
#include "comm/screens/DataTusinTransferScreen.h"
#include "comm/screens/ModalRunChecks.h"
#include "comm/screens/OpenCompanyFacts.h"
#include "comm/screens/RelayDifferenceWindows.h"
#include "comm/screens/TfmDataTusin.h"
#include "comm/screens/TfmWaitMess.h"
#include "comm/screens/WaitCursor.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

#include <QCheckBox>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A row of the caption table: the kind number, the window caption and the help page that
// SetKindCaption applies when the current kind matches.
struct TKindText {
    int Kind;
    const char* Caption;
    const char* HelpPage;
    // The kinds of the cash-book program's side: only its caption table
    // knows them, the other programs leave caption and help page as they are.
    bool CashBookSide = false;
};

// Kinds 6, 7, 9 and 10 are flagged for the cash-book side, so under any program kind but 3 no row
// matches them and their caption and help page stay as they were; kinds 25 and 26 have no row at
// all.
constexpr TKindText kKindTexts[] = {
    {1, "データ送信", "tsusin01.html"},           {2, "データ受信", "tsusin02.html"},
    {3, "現金出納帳送信", "tsusin06.html"},       {4, "現金出納帳受信", "tsusin07.html"},
    {5, "マスター送信", "tsusin10.html"},         {6, "自動受信", "tsusin07.html", true},
    {7, "自動送信", "tsusin06.html", true},       {8, "サーバー確認", "tsusin09.html"},
    {9, "現金出納帳送信", "tsusin06.html", true}, {10, "現金出納帳受信", "tsusin07.html", true},
};

// The progress window of the information check: the authentication line
// and the server line, the first one under way.
std::unique_ptr<TfmWaitMess> CheckProgress(QWidget* owner, const QString& serverLine)
{
    auto wait = std::make_unique<TfmWaitMess>(owner);
    // Three line texts in start, running and done order. The first is empty, so SetTexts shows
    // three lines and hides the fourth and fifth.
    wait->SetTexts({{}, {QStringLiteral("認証チェック　実行中"), QStringLiteral("認証チェック　実行中"),
                         QStringLiteral("認証チェック　終了")},
                    {serverLine, serverLine + QStringLiteral("　実行中"), serverLine + QStringLiteral("　終了")}});
    wait->Lines[0]->hide();
    // A shorter height than the window's own 214, since only two lines show.
    wait->setFixedSize(435, 194);
    wait->Step(2, comm::TProgressStep::Running);
    wait->show();
    // Draws the window now rather than at the event loop's next pass, so it is visible before the
    // caller's work begins.
    wait->repaint();
    // The caller owns the window; resetting the pointer or leaving its scope destroys and closes
    // it.
    return wait;
}

}  // namespace

void TfmDataTusin::SetKindCaption()
{
    // Kind numbers are unique in the table, so at most one row applies. With no match, the
    // previous title and help page stay.
    for (const TKindText& text : kKindTexts)
        if (text.Kind == SyoriType() && (!text.CashBookSide || ProgramKind == 3)) {
            setWindowTitle(QString::fromUtf8(text.Caption));
            helpPage_ = text.HelpPage;
        }
}

// Returns true at once when AccDatInConnection reports the data free. Otherwise program kind 3 is
// refused outright, and the other programs ask Yes/No with the window title in the text. The title
// must therefore be set first, as Execute does with SetKindCaption.
bool TfmDataTusin::ConfirmDataInUse()
{
    if (!DM->AccDatInConnection(1, SystemDef.HOSTNAME, SystemDef.DataDir, false))
        return true;
    if (ProgramKind == 3) {
        ShowUserMessage("　\r\nこのデータは他のオペレータが使用中なので、データ受信は行えません。\r\n ",
                        TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
        return false;
    }
    return ShowUserMessage("　\r\nこのデータは他のオペレータが使用中です。" + windowTitle().toStdString() +
                               "を開始しますか？\r\n ",
                           TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
}

std::int32_t TfmDataTusin::Execute(bool modal)
{
    // The facts carry every input CheckProcessKind needs. The two callables defer opening the
    // transfer data file until the check asks for it.
    comm::TKindFacts facts;
    facts.Kind = comm::ToProcessKind(SyoriType());
    facts.ProgramKind = ProgramKind;
    facts.ConnectionMode = static_cast<db::ConnectionMode>(ConnectionMode);
    facts.EditionFlag = EditionFlag;
    facts.CloudLine = AccInf.CLOUD_LINE;
    facts.MergedKind = AccInf.GassanKind;
    facts.CommId = AccInf.WEB_HOLDER;
    facts.CommPassword = AccInf.PASWORD;
    facts.CashBookId = AccInf.CommHolders[1];
    facts.CashBookPassword = AccInf.CommPasswords[1];
    facts.OpenScreens = OpenScreens;
    facts.HasApprovedJournals = [] { return TTransferDataFile(SystemDef.DataDir).HasApprovedJournals(); };
    // The cash-book program and its updater do not exist on this platform.
    facts.CashBookUpdaterOpen = [] { return false; };
    // Cleared first so that a refused kind leaves CloudKind at 0.
    CloudKind = 0;
    const comm::TKindCheck check = comm::CheckProcessKind(facts);
    // The relay takes the kind as the check returned it, even when the kind then does not go.
    Relay.SyoriType = comm::KindNumber(check.Kind);
    Relay.CommId = AccInf.WEB_HOLDER;
    Relay.CashBookId = AccInf.CommHolders[1];
    if (!check.Go)
        return check.Result;
    if (ProgramKind != 2)
        CloudKind = comm::ReadWebAnalysisSwitch();
    // Kinds above 20 back up to "cpacc.fbk", the others to DataBackupFileName. For example, kind
    // 25 gives "cpacc.fbk" and kind 3 gives DataBackupFileName.
    BackupFileName = SyoriType() > 20 ? "cpacc.fbk" : DataBackupFileName;
    // Makes the next showEvent run FormActivate, which reads the server information for the list
    // kinds.
    checkPending_ = true;
    if (SyoriType() == 1 || SyoriType() == 2)
        return ShowList(modal);

    // The server check and the cash-book kinds read the server information;
    // the cash-book kinds then send or receive.
    int result = -1;
    // Set only when the start history entry was written, so the entry at the end is written only
    // to pair with it.
    bool historyOpened = false;
    {
        WaitCursor hourglass;
        std::unique_ptr<TfmWaitMess> wait = CheckProgress(this, QStringLiteral("中継サーバー情報確認"));
        if (StepPause)
            StepPause();
        // The caption must be set before ConfirmDataInUse, which puts the window title into its
        // question.
        SetKindCaption();
        if (SyoriType() == 8)
            PrepareSyoriType();
        historyOpened = OpenProcessHistory();
        if (ConfirmDataInUse()) {
            wait->Step(2, comm::TProgressStep::Done);
            wait->Step(3, comm::TProgressStep::Running);
            if (StepPause)
                StepPause();
            // The progress window is closed right after the query, before the cash-book run opens
            // its own screens. For kind 8 nothing runs after the query, so the result stays -1
            // even on success, as it does when the data is in use or the query fails.
            const bool informed = Relay.QueryServerInfo() == 1;
            wait.reset();
            MasterReceive = false;
            if (informed && SyoriType() != 8)
                result = RunCashBookKind();
        }
    }
    // The caption is set again from the kind SyoriType gives after the run.
    SetKindCaption();
    if (historyOpened) {
        try {
            WriteProcessHistory();
        } catch (const std::exception&) {
            // Reported where it failed; the kind's result stands.
        }
    }
    return result;
}

bool TfmDataTusin::OpenProcessHistory()
{
    const int kind = SyoriType();
    // Kinds 3, 4 and 5 are always recorded; 6, 7, 9 and 10 only in program kind 3. Any other kind
    // writes no history and returns false.
    const bool cashBookSide = ProgramKind == 3 && (kind == 6 || kind == 7 || kind == 9 || kind == 10);
    if (kind != 3 && kind != 4 && kind != 5 && !cashBookSide)
        return false;
    try {
        // Argument 0 here and 1 in WriteProcessHistory. If the call throws, false is returned so
        // that Execute skips the closing entry.
        PutProcRirekiInfo(0);
        return true;
    } catch (const std::exception&) {
        // Reported where it failed; the kind runs all the same.
        return false;
    }
}

void TfmDataTusin::WriteProcessHistory() { PutProcRirekiInfo(1); }

int TfmDataTusin::RunCashBookKind()
{
    // transferScreen_ serves both screen roles of the run and must not be null. The run's
    // MasterReceive and ReceiveSource are copied back afterwards for the screen's later use.
    comm::TCashBookKindRun run(Relay, *transferScreen_, *transferScreen_, BackupFileName, comm::OpenCashBookCompany());
    const int result = run.Run();
    MasterReceive = run.MasterReceive;
    ReceiveSource = run.ReceiveSource;
    return result;
}

int TfmDataTusin::CompareRelayData(int folderIndex)
{
    // Only the three relay areas 0 to 2 exist. Any other index, such as 3 or -1, returns -1
    // without comparing.
    if (folderIndex < 0 || folderIndex > 2)
        return -1;
    const comm::TRelayAreaRecord& folder = Relay.ServerInfo.Areas[static_cast<std::size_t>(folderIndex)];
    return AskOverwriteRelayData(this, comm::CompareWithFolder(folder, comm::OpenCashBookCompany()));
}

int TfmDataTusin::ShowList(bool modal)
{
    // Non-modal: the window is shown and 0 returned at once. Its showEvent then starts the server
    // check through checkPending_.
    if (!modal) {
        PrepareSyoriType();
        SetKindCaption();
        show();
        return 0;
    }
    if (ModalRunRefused(*this))
        return -1;
    PrepareSyoriType();
    SetKindCaption();
    // Cleared before exec, so 1 is returned only when something during the modal loop sets Done.
    Done = false;
    exec();
    return Done ? 1 : 0;
}

void TfmDataTusin::CheckServerInfo()
{
    const int kind = SyoriType();
    // Kinds 3 to 10 read their information in Execute instead. Clearing checkPending_ keeps the
    // check to one run per Execute or area choice.
    if (kind != 1 && kind != 2 && kind != 25 && kind != 26)
        return;
    checkPending_ = false;
    BackupFileName = kind > 20 ? "cpacc.fbk" : DataBackupFileName;
    // Program kind 2 always receives, so its relay kind is forced to 2 for the list kinds.
    if (ProgramKind == 2 && kind < 25)
        Relay.SyoriType = 2;
    // Returns before the progress window and before FillAreaGrid, so the list is left as it was.
    if (OpenScreens() > 0) {
        ShowUserMessage("　\r\n現在メニュー以外の画面を表示中なので、" + comm::ProcessWord(EditionFlag) +
                            "処理は行えません。\r\n ",
                        TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
        return;
    }
    const bool areas = SyoriType() >= 25;
    const QString serverLine = areas ? QStringLiteral("クラウドシェア情報確認") : QStringLiteral("中継サーバー情報確認");
    {
        WaitCursor hourglass;
        std::unique_ptr<TfmWaitMess> wait = CheckProgress(this, serverLine);
        if (StepPause)
            StepPause();
        // Moves the progress from the authentication line to the server line before querying. It
        // uses the window by reference, so it is only called inside this scope; its result is not
        // checked here.
        const auto query = [&] {
            wait->Step(2, comm::TProgressStep::Done);
            wait->Step(3, comm::TProgressStep::Running);
            if (StepPause)
                StepPause();
            Relay.QueryServerInfo();
        };
        // Program kind 2 takes the receive caption and refuses when the data is in use. Program
        // kinds 2 (areas) and 3 query without any in-use check. The others confirm for list kinds,
        // disabling F5 and F12 on refusal, and check DataPath rather than DataDir for area kinds.
        if (ProgramKind == 2 && !areas) {
            setWindowTitle(QStringLiteral("データ受信"));
            helpPage_ = "tsusin02.html";
            if (DM->AccDatInConnection(1, SystemDef.HOSTNAME, SystemDef.DataDir, false))
                ShowUserMessage("　\r\nこのデータは他のオペレータが使用中なので、データ受信は行えません。\r\n ",
                                TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
            else
                query();
        } else if (ProgramKind == 2 || ProgramKind == 3) {
            query();
        } else if (!areas) {
            SetKindCaption();
            if (ConfirmDataInUse()) {
                query();
            } else {
                F5->setEnabled(false);
                F12->setEnabled(false);
            }
        } else if (DM->AccDatInConnection(1, SystemDef.HOSTNAME, DataPath(), false)) {
            ShowUserMessage("このデータは他のオペレータが使用中です。 ", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
        } else {
            query();
        }
    }
    // Runs after the progress window has closed, whether or not the query ran.
    FillAreaGrid();
}

void TfmDataTusin::showEvent(QShowEvent* event)
{
    TBSDI::showEvent(event);
    if (checkPending_)
        QTimer::singleShot(0, this, AtEdge([this] { FormActivate(); }));
}

void TfmDataTusin::FormActivate()
{
    if (!checkPending_ || !isVisible())
        return;
    if (PerfectGrid1->isEnabled())
        PerfectGrid1->setFocus();
    const int kind = SyoriType();
    // Kind 26 is left out; its information is read in ChooseCloudArea before the window opens.
    if (kind != 1 && kind != 2 && kind != 25)
        return;
    CheckServerInfo();
    // An empty list leaves nothing to send or receive, so F12 and F5 are disabled.
    if (PerfectGrid1->Rows() == 0) {
        F12->setEnabled(false);
        F5->setEnabled(false);
        return;
    }
    PerfectGrid1->MoveCursor(0, 0);
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

int TfmDataTusin::SelectCloudShareAreaForSetting(const std::string& path)
{
    return ChooseCloudArea(25, path);
}

int TfmDataTusin::SelectCloudShareArea(const std::string& path)
{
    return ChooseCloudArea(26, path);
}

int TfmDataTusin::ChooseCloudArea(int kind, const std::string& path)
{
    // Kind 25 serves the settings, kind 26 the area choice. Both back up to "cpacc.fbk" and run
    // without the automatic mode.
    Relay.SyoriType = kind;
    CloudDataPath = path;
    Relay.AutoMode = false;
    BackupFileName = "cpacc.fbk";
    try {
        // The settings' own kind shows the list of the information read
        // when it opens.
        if (kind == 26 && Relay.QueryServerInfo() == 0)
            return 1;
        // Here CheckServerInfo clears checkPending_, so FormActivate does nothing when exec shows
        // the window.
        CheckServerInfo();
        PrepareSyoriType();
        exec();
    } catch (const std::exception& e) {
        ShowUserMessage(comm::ExceptionReport("クラウドシェアデータ処理中にエラーになりました。\r\n", e),
                        TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    }
    // Returned after the list closes and after a reported error alike; only a failed kind-26 query
    // returns 1.
    return 0;
}
