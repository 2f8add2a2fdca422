// Choosing the company data on the data-selection screen, opening it for
// the export with its checks, and handing it back. The share steps on
// either side are in TForm1Share.cpp.

#include "app/export/ProductLookup.h"
#include "app/export/UtiwakesyoDataExport.h"
#include "app/wizard/TForm1.h"
#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "foundation/data/AccInf.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/EraText.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/hooks/UserMessage.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>

namespace {

// Screen name passed to the launcher hook. ChooseData treats only an answer of 1 as a choice made.
constexpr const char* SelectionScreen = "QvDataSenkaku";
constexpr const char* ConnectFailed = "データの接続に失敗しました。";

}  // namespace

// Runs the selection loop with processing type 3 and launch mode 1, and on success rebuilds the
// info table from AccInf. If the data is not connected afterwards, or no folder is set, the table
// is emptied and the data closed, so page 2's check refuses to go on.
void TForm1::btnDataSentakuClick()
{
    if (OpenDataSelection(3, 1)) {
        listDataInfo->setRowCount(0);
        ShowDataList();
    }
    if (!DataConnected || SystemDef.DataDir.empty()) {
        listDataInfo->setRowCount(0);
        DisconnectData(true);
    }
}

// Builds four label/value rows from AccInf. The kind row is DataTypeText alone when CodeTypeText
// is empty, otherwise both joined by "／". The name row is labelled company name for DATATYPE 1 or
// 3 and data name for every other value.
void TForm1::ShowDataList()
{
    std::vector<std::pair<QString, QString>> lines;
    const std::string kind =
        AccInf.CodeTypeText.empty() ? AccInf.DataTypeText : AccInf.DataTypeText + "／" + AccInf.CodeTypeText;
    lines.emplace_back(QStringLiteral("データ区分"), QString::fromStdString(kind));
    lines.emplace_back(
        AccInf.DATATYPE == 1 || AccInf.DATATYPE == 3 ? QStringLiteral("会社名") : QStringLiteral("データ名"),
        QString::fromStdString(AccInf.SHOUGOU));
    // The year number gets the 期 suffix, so NENDO 12 shows as "12期".
    lines.emplace_back(QStringLiteral("会計年度"), QString::number(AccInf.NENDO) + QStringLiteral("期"));
    lines.emplace_back(QStringLiteral("会計期間"), QString::fromStdString(GetKikanText(AccInf.KISHU, AccInf.KIMATU)));
    // setItem needs the rows to exist already, so the count is set before the loop.
    listDataInfo->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        // The table takes ownership of each item created with new.
        listDataInfo->setItem(row, 0, new QTableWidgetItem(lines[static_cast<std::size_t>(row)].first));
        listDataInfo->setItem(row, 1, new QTableWidgetItem(lines[static_cast<std::size_t>(row)].second));
    }
}

// The data module is called only when it exists and its data database is connected. DataConnected
// is cleared in every case, so a second call does nothing more.
void TForm1::DisconnectData(bool refreshInfo)
{
    if (DM && DM->IBDatabaseDAT.Connected())
        DM->fnAccDatDisConnected(SystemDef.DataDir, refreshInfo, false);
    DataConnected = false;
}

// The lines are joined with "\r" and followed by the question about opening the selection screen
// again. The result is true only for OK.
bool TForm1::AskSelectAgain(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r";
    text += "データ選択画面を開き、別のデータを選択しますか？";
    return ShowUserMessage(text, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) == mrOk;
}

// Each pass first hands back a data set opened earlier, then asks for a choice, then opens it. The
// result is true when the open passes every check, or when the choice is cancelled while earlier
// data is kept (KeepPrevious).
bool TForm1::OpenDataSelection(std::int32_t syoriType, std::int32_t launch)
{
    bool result = false;
    // Cleared so that a failed run keeps no earlier data's version text. OpenForUse fills it
    // again.
    DataVersionText.clear();
    for (;;) {
        // A data set taken before, or one that just failed a check, is
        // handed back before the next choice.
        if (DataOpened) {
            DisconnectData(true);
            ReturnSelectedData();
        }
        const TChoice choice = ChooseData(syoriType, launch);
        if (choice != TChoice::Chosen) {
            result = choice == TChoice::KeepPrevious;
            break;
        }
        const TOpenStep step = OpenForUse();
        // NextPass starts another choice. Opened gives true and Failed gives false.
        if (step != TOpenStep::NextPass) {
            result = step == TOpenStep::Opened;
            break;
        }
    }
    // On failure, data still marked opened is handed back before returning.
    if (!result && DataOpened)
        ReturnSelectedData();
    return result;
}

// The parameters are "\r"-separated lines. For example, syoriType 3 gives
// "SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\rDataVerMajor=" followed by the export's
// major version. The loop repeats until data is read and prepared, or the operator gives up.
TForm1::TChoice TForm1::ChooseData(std::int32_t syoriType, std::int32_t launch)
{
    const std::string params = "SyoriType=" + std::to_string(syoriType) + "\rJyokenSet=1\rDataType=-13\rCodeType=0" +
                               "\rDataVerMajor=" + Export->DataVerMajor;
    for (;;) {
        std::int32_t answer = -1;
        // Without a hook, answer stays -1 and counts as a cancel.
        if (ProcessLauncherHook)
            answer = ProcessLauncherHook(SelectionScreen, launch, params);
        if (answer != 1) {
            // A cancelled choice goes on with the data opened before.
            if (!DataOpened) {
                PrevDataPath.clear();
                SystemDef.DataDir.clear();
                return TChoice::Failed;
            }
            // A cancel while data is open reconnects the previously opened folder through the same
            // read steps below.
            SystemDef.DataDir = PrevDataPath;
        }
        if (SystemDef.DataDir.empty())
            return DataOpened ? TChoice::KeepPrevious : TChoice::Failed;
        // Shared data not taken yet has no local copy to connect to: the
        // take comes first, and the open step connects the copy it made.
        bool read = AwaitsShareTake(SystemDef.DataDir);
        // The connect is tried only when no share take is pending. Either outcome ends up in read.
        // For example, a folder whose data file is missing and whose share area is an unlocked
        // network drive skips the connect and goes straight to PrepareSelectedData.
        if (!read && (read = DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, true))) {
            DataConnected = true;
            read = fnGetAccInfo();
        }
        if (read) {
            // A result above 0 means both the share receive and the cloud step passed. Otherwise
            // the loop shows the selection screen again, and a cancel there falls back to the
            // previous folder.
            if (PrepareSelectedData() > 0)
                return TChoice::Chosen;
            SystemDef.DataDir = PrevDataPath;
            continue;
        }
        // On a connect or read failure, OK leads back to the selection screen and Cancel ends the
        // choice.
        DisconnectData(false);
        if (!AskSelectAgain({ConnectFailed}))
            return TChoice::Failed;
    }
}

// DataOpened is set first, so that a refused data set is handed back by OpenDataSelection's next
// pass or at its end. It must be connected again here because PrepareSelectedData leaves it
// closed.
TForm1::TOpenStep TForm1::OpenForUse()
{
    DataOpened = true;
    xAnimeProgressDialog1->SetCaption(QStringLiteral("接続中"));
    xAnimeProgressDialog1->SetInfoLabel(QStringLiteral("会計データに接続中です…"));
    xAnimeProgressDialog1->SetAviFile(QCoreApplication::applicationDirPath() + QStringLiteral("/progress.avi"));
    xAnimeProgressDialog1->CancelBtnShow = false;
    xAnimeProgressDialog1->ShowProgressDialog(this);
    // The destructor closes the progress window on every return, so it stays up through the
    // questions below.
    struct CloseProgress {
        TxAnimeProgressDialog* dialog;
        ~CloseProgress() { dialog->CloseProgressDialog(); }
    } closeProgress{xAnimeProgressDialog1};

    bool connected = DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, true);
    if (connected) {
        DataConnected = true;
        connected = fnGetAccInfo();
    }
    if (!connected) {
        if (!AskSelectAgain({ConnectFailed}))
            return TOpenStep::Failed;
        return TOpenStep::NextPass;
    }
    // The checks stop at the first that fails.
    std::vector<std::string> refusal;
    DataVersionText = fnGetDataBaseVer();
    if (!CompareVersion(DataVersionText, Export->RequiredVersion))
        refusal = {"このプログラムで処理できるデータバージョンに達していません。",
                   "データバージョン:" + Export->RequiredVersion + "以降のデータを選択して下さい。"};
    else if (!TDM::InputDataPassword())
        refusal = {"このデータに設定されている「パスワード」と一致しませんでした。"};
    else if (!DM->HasOpeDefSisetu())
        refusal = {"このデータを扱う権限がありません。"};
    // The facility licences hold the operator's full code, as the usual
    // facility's rows do; his login number alone would match nobody's.
    else if (!DM->IsAllSisetuPermitted(SystemDef.OPCODE))
        refusal = {"このデータを扱う権限が不足しています。（支店毎の処理権限をすべて有していない）"};
    // PrevDataPath is what ChooseData falls back to when a later choice is cancelled.
    if (refusal.empty()) {
        PrevDataPath = SystemDef.DataDir;
        return TOpenStep::Opened;
    }
    // The question is asked while the data is still connected. It is closed afterwards, whatever
    // the answer.
    const bool again = AskSelectAgain(refusal);
    DisconnectData(true);
    if (!again)
        return TOpenStep::Failed;
    // The refused folder becomes the fallback for a cancel on the next screen.
    PrevDataPath = SystemDef.DataDir;
    return TOpenStep::NextPass;
}

// Returns 1 when both receives pass, -912 when the share receive fails (the cloud step is then
// skipped), and -922 when the cloud receive fails. The data is closed before the transfers and
// settled after them.
std::int32_t TForm1::PrepareSelectedData()
{
    DisconnectData(false);
    std::int32_t result = -912;
    if (ReceiveSharedData(SystemDef.AutoShareData) > 0)
        result = CloudShareStep(false) > 0 ? 1 : -922;
    SettleAfterShare();
    return result;
}

// The reverse order of PrepareSelectedData: cloud send first (-921 if it fails, and the share
// store is skipped), then the share store (-911 if it fails), and 1 when both pass.
std::int32_t TForm1::ReturnSelectedData()
{
    DisconnectData(false);
    std::int32_t result = -921;
    if (CloudShareStep(true) > 0)
        result = StoreSharedData() > 0 ? 1 : -911;
    SettleAfterShare();
    return result;
}

// Both directions end with the data closed, and give the other programs on
// the share a moment before the next step.
void TForm1::SettleAfterShare()
{
    DisconnectData(false);
    // A 100 ms pause, then pending events are handled before the caller goes on.
    QThread::msleep(100);
    QCoreApplication::processEvents();
}
