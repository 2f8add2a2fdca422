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
// F5 are the screen's own; run from the keys, the screen runs them inside
// its edge and reports their exceptions. The transfers below the screen
// take the open data's facts from it and report the cloud-share stamp they
// wrote, which the screen keeps in the open data's information.
//
// A launcher starts kinds 1 to 10 as the process screen "QvDataTusin"
// (SetParams, then Execute) over the open company data.

#include "comm/cloud/CurrentData.h"
#include "comm/cloud/OpenDataFacts.h"
#include "comm/datafile/TransferBackup.h"
#include "comm/relay/RelayCommands.h"
#include "comm/webanalysis/TFtpWebDbSqlDump.h"
#include "controls/widgets/TBSDI.h"
#include "foundation/hooks/ProcessRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QWidget;
class TPerfectGrid;
class TxPlButton;
class TDataTusinTransferScreen;

namespace comm {
struct TTransferParts;
}

class TfmDataTusin : public TBSDI, public IProcessForm, private comm::TCurrentData {
    Q_OBJECT
public:
    // The program's relay server and web analysis service unless others
    // are given.
    explicit TfmDataTusin(QWidget* owner = nullptr, comm::TRelaySettings settings = comm::ProgramRelaySettings(),
                          webanalysis::TWebAnalysisSettings webAnalysis = webanalysis::ProgramWebAnalysisSettings());
    ~TfmDataTusin() override;

    // The area list's choice (kinds 25 and 26).
    struct TAreaChoice {
        // Kind 26: 1 when the server information could not be read, else 0.
        int Result = 0;
        // The operator chose a row with F12.
        bool Chosen = false;
        int AreaNo = 0;  // 1 to 10
        // The chosen row's data name and state; before a choice the name of
        // the data's own area (empty when it has none or it was deleted).
        std::string DataName;
        std::string StateText;
    };
    const TAreaChoice& AreaChoice() const { return choice_; }

    // The relay commands the screen runs, with the server information its
    // list shows.
    comm::TRelayCommands& Relay() { return relay_; }
    // The transferred-data part: the backup before a send, the restore with
    // its comparison after a receive.
    TTransferBackup& Transfer() { return transfer_; }

    // The pause between the steps of a transfer and of the information
    // check, long enough to read each line (the windows do not wait for
    // messages meanwhile); 0 for none.
    void SetStepPause(int milliseconds) { stepPauseMs_ = milliseconds; }
    // The data's web-analysis switch (read when a kind starts) and the
    // service a send of kind 1 uploads to when it is on.
    void UseWebAnalysis(int analysisSwitch, webanalysis::TWebAnalysisSettings service);

    int SyoriType() const { return relay_.SyoriType; }
    // "SyoriType" of the lines (kept when 0 or more).
    void SetParams(const TProcessParams& params) override;
    // Caption, colours, hint and keys of the kind; fills the grid except for
    // kinds 1, 2 and 25, whose first activation does.
    void PrepareSyoriType();
    void FillAreaGrid();

    // The operations behind the keys: the relay send and receive of the
    // chosen folder (0 sent or received; the screen then closes) and the
    // deletion of the chosen folder's or area's server data.
    int SendRelayData();
    int ReceiveRelayData();
    void DeleteServerData();

    // The cloud-share operations of the callers (kinds 20 to 23), run
    // without showing the screen; comm/cloud/CloudShareOperations.h says
    // what each answers.
    std::int32_t SendCloudShareData(const std::string& path, const std::string& caption, std::int32_t automatic);
    std::int32_t ReceiveCloudShareData(const std::string& path, std::int32_t automatic, std::int32_t checkInUse);
    std::int32_t ReceiveCloudShareDataForServer(const std::string& path, std::int32_t automatic);
    std::int32_t ReleaseCloudShareArea(const std::string& path);

    // The process interface's run of kinds 1 to 10: the kind's checks, then
    // the folder list (kinds 1 and 2), or the server information and the
    // cash-book kind's send or receive (3 to 7, 9 and 10). -1 stopped (a
    // send or receive that failed included), 0 nothing done (or shown
    // without waiting), 1 done, 2 the master data received.
    std::int32_t Execute(bool modal) override;
    // Before a cash-book or master send over cash-book folder 0 to 2 that
    // holds data: -1 not confirmed, 1 confirmed, 2 no difference.
    int CompareRelayData(int folderIndex);
    // What the last cash-book receive took: "/03" (master data), and the
    // folder index 0 to 2 (-1 none).
    bool MasterReceive() const { return masterReceive_; }
    int ReceiveSource() const { return receiveSource_; }
    // Reads the server information for the list of kinds 1, 2, 25 and 26
    // under the progress window and fills the grid.
    void CheckServerInfo();
    // The area choice of the communication settings (kinds 25 and 26): the
    // area list of the data of path, shown modally, and what the operator
    // chose there.
    TAreaChoice SelectCloudShareAreaForSetting(const std::string& path);
    TAreaChoice SelectCloudShareArea(const std::string& path);

    void done(int result) override;
    void PerfectGrid1CellGotFocus(int row, int col);
    void PerfectGrid1CellLostFocus(int row, int col);
    void ESCClick();
    void F1Click(TxPlButton* button);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TDataTusinTransferScreen;

    void UpdateFunctionKeys();
    void SetKeyCaptions(const char* f4, const char* f5, const char* f12);
    // The execute and delete keys with the screen, usable or not.
    void SetKeysUsable(bool usable);
    void ReleaseArea(int row);
    void ChooseArea(int row);
    // Reconnects the company data when an operation left it closed; the
    // screen always closes.
    void FormCloseQuery();
    void RunTransfer(const std::function<int()>& operation, const char* failureHead);
    void StepPause() const;
    // The kinds' own steps.
    void SetKindCaption();
    bool ConfirmDataInUse();
    int ShowList(bool modal);
    int RunCashBookKind();
    bool OpenProcessHistory();
    void WriteProcessHistory();
    TAreaChoice ChooseCloudArea(int kind, const std::string& path);
    void FormActivate();

    // The data path of the kind: the chosen data folder below kind 20, the
    // cloud-share data folder from kind 20.
    std::string DataPath() const;
    void SyncTransfer();
    // The company data as the cloud-share operations use it.
    void UseCloudData(const std::string& path) override;
    comm::TOpenDataFacts Connect() override;
    bool Disconnect() override;
    void CommitDataListChanges() override;
    // What the transfers work with, and the stamp they wrote kept.
    comm::TTransferParts Parts();
    void KeepCloudTime(const std::optional<TDateTime>& stamp);

    QLabel* Label1;
    TPerfectGrid* PerfectGrid1;
    QWidget* PanelHint;
    QPlainTextEdit* HintArea;
    TxPlButton *ESC, *F1, *F2, *F3, *F4, *F5, *F6, *F7, *F8, *F12;

    comm::TRelayCommands relay_;
    TTransferBackup transfer_;
    std::unique_ptr<TDataTusinTransferScreen> transferScreen_;
    TProcessParams params_;
    TAreaChoice choice_;
    webanalysis::TWebAnalysisSettings webAnalysis_;
    // The web-analysis switch of the data, read when a kind starts.
    int analysisSwitch_ = 0;
    std::string cloudDataPath_;
    // The transfer backup's name in the work folders.
    std::string backupFileName_ = "qhacc.fbk";
    int stepPauseMs_ = 480;
    bool masterReceive_ = false;
    int receiveSource_ = -1;
    // A send or receive of the list finished.
    bool done_ = false;
    QColor focusColour_;
    std::string helpPage_;
    bool disconnectAtClose_ = false;
    bool checkPending_ = false;
};
