#pragma once
// "データ通信": the screen of the data communication kinds. Shown, it lists
// the relay server's ten folders (send, kind 1; receive, kind 2), the three
// rows of the server check (kind 8) or the ten cloud-share areas (area
// choice, kinds 25 and 26), and its function keys start the kind's
// operation. The relay commands run through its TRelayCommands; the server
// information they read fills the grid.
//
// Its transferred-data part (TTransferBackup) saves the company data before
// a send and restores received data, asking the operator's agreement in the
// comparison box when the data differ. Closing reconnects the company data
// the operations closed.
//
// The send, receive and delete operations behind F12 (kinds 1 and 2) and
// F5 are entry points the caller installs; the screen runs them inside its
// edge and reports their exceptions.
//
// A launcher starts kinds 1 to 10 as the process screen "QvDataTusin"
// (SetParams, then Execute) over the open company data.

#include "comm/datafile/TransferBackup.h"
#include "comm/relay/RelayCommands.h"
#include "comm/webanalysis/TFtpWebDbSqlDump.h"
#include "controls/widgets/TBSDI.h"
#include "foundation/hooks/ProcessRegistry.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QLabel;
class QPlainTextEdit;
class QWidget;
class TPerfectGrid;
class TxPlButton;
class TDataTusinTransferScreen;

class TfmDataTusin : public TBSDI, public IProcessForm {
    Q_OBJECT
public:
    // The program's relay server unless another is given.
    explicit TfmDataTusin(QWidget* owner = nullptr, comm::TRelaySettings settings = comm::ProgramRelaySettings());
    ~TfmDataTusin() override;

    QLabel* Label1;
    TPerfectGrid* PerfectGrid1;
    QWidget* PanelHint;
    QPlainTextEdit* HintArea;
    TxPlButton *ESC, *F1, *F2, *F3, *F4, *F5, *F6, *F7, *F8, *F12;

    comm::TRelayCommands Relay;
    TTransferBackup Transfer;

    // The data folder of the cloud-share kinds (20 and above); the kinds
    // below work on the chosen data folder.
    std::string CloudDataPath;
    // The transfer backup's name in the work folders.
    std::string BackupFileName = "qhacc.fbk";
    std::string DataPath() const;

    // The area choice of kinds 25 and 26.
    bool AreaChosen = false;
    int ChosenAreaNo = 0;
    std::string ChosenDataName;
    std::string ChosenStateText;

    // The operations behind the keys, with the results their callers give:
    // send and receive 0 closes the screen; delete is run for F5.
    std::function<int()> SendRelayData;
    std::function<int()> ReceiveRelayData;
    std::function<void()> DeleteServerData;

    // The cloud-share operations of the callers (kinds 20 to 23), run
    // without showing the screen; comm/cloud/CloudShareOperations.h says
    // what each answers.
    std::int32_t SendCloudShareData(const std::string& path, const std::string& caption, std::int32_t automatic);
    std::int32_t ReceiveCloudShareData(const std::string& path, std::int32_t automatic, std::int32_t checkInUse);
    std::int32_t ReceiveCloudShareDataForServer(const std::string& path, std::int32_t automatic);
    std::int32_t ReleaseCloudShareArea(const std::string& path);
    // The pause between the steps of a transfer, in milliseconds.
    int StepPauseMs = 480;

    int SyoriType() const { return Relay.SyoriType; }
    // "SyoriType" of the lines (kept when 0 or more).
    void SetParams(const TProcessParams& params) override;
    // Caption, colours, hint and keys of the kind; fills the grid except for
    // kinds 1, 2 and 25, whose first activation does.
    void PrepareSyoriType();
    void FillAreaGrid();
    void UpdateFunctionKeys();

    // The company data of the current data path, for the cloud-share steps.
    void ConnectCurrentData();
    bool DisconnectCurrentData();
    // The transferred data's backup and restore on the current data path.
    bool BackupDataForSend(const std::string& backupPath, bool showFailure);
    bool RestoreReceivedData(const std::string& receivedBackup);

    // The process interface's run of kinds 1 to 10: the kind's checks, then
    // the folder list (kinds 1 and 2), or the server information and the
    // cash-book kind's send or receive (3 to 7, 9 and 10). -1 stopped (a
    // send or receive that failed included), 0 nothing done (or shown
    // without waiting), 1 done, 2 the master data received.
    std::int32_t Execute(bool modal) override;
    // Before a cash-book or master send over cash-book folder 0 to 2 that
    // holds data: -1 not confirmed, 1 confirmed, 2 no difference.
    int CompareRelayData(int folderIndex);
    // The screen's process history with the state of a normal end.
    void WriteProcessHistory();
    // What the last cash-book receive took: "/03" (master data), and the
    // folder index 0 to 2 (-1 none).
    bool MasterReceive = false;
    int ReceiveSource = -1;
    // Reads the server information for the list of kinds 1, 2, 25 and 26
    // under the progress window and fills the grid.
    void CheckServerInfo();
    // The area choice of the communication settings (kinds 25 and 26): the
    // area list of the data of path, shown modally; the choice is read
    // from AreaChosen, ChosenAreaNo and ChosenDataName afterwards. Kind 26
    // answers 1 when the server information cannot be read, else 0.
    int SelectCloudShareAreaForSetting(const std::string& path);
    int SelectCloudShareArea(const std::string& path);
    // The pause between the progress window's steps, long enough to read
    // each line (the window does not wait for messages meanwhile).
    std::function<void()> StepPause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(480)); };
    // A send or receive of the list finished.
    bool Done = false;
    // The web-analysis switch of the data, read when a kind starts.
    int CloudKind = 0;
    // The web analysis service a send of kind 1 uploads to when the switch is on.
    webanalysis::TWebAnalysisSettings WebAnalysis = webanalysis::ProgramWebAnalysisSettings();

    void done(int result) override;
    void PerfectGrid1CellGotFocus(int row, int col);
    void PerfectGrid1CellLostFocus(int row, int col);
    void ESCClick();
    void F1Click(TxPlButton* button);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetKeyCaptions(const char* f4, const char* f5, const char* f12);
    void ReleaseArea(int row);
    void ChooseArea(int row);
    // Reconnects the company data when an operation left it closed; the
    // screen always closes.
    void FormCloseQuery();
    void SyncTransfer();
    void RunTransfer(const std::function<int()>& operation, const char* failureHead);
    // The kinds' own steps (TfmDataTusinKinds.cpp).
    void SetKindCaption();
    bool ConfirmDataInUse();
    int ShowList(bool modal);
    int RunCashBookKind();
    bool OpenProcessHistory();
    int ChooseCloudArea(int kind, const std::string& path);
    void FormActivate();

    std::unique_ptr<TDataTusinTransferScreen> transferScreen_;
    TProcessParams params_;
    QColor focusColour_;
    std::string helpPage_;
    bool disconnectAtClose_ = false;
    bool checkPending_ = false;
};
