#pragma once
// TWizardDataStep: choosing the company data on the data-selection screen,
// opening it for the export with the checks it must pass, and handing it
// back. The share steps on either side of the use run through
// TWizardShareStep.
//
// OpenDataSelection goes round until a data set is open or the operator
// gives up. Each round hands back a data set opened before (or one that
// has just failed a check), runs the selection screen ("QvDataSenkaku",
// through the process launcher hook) and, for a chosen data set, fetches
// its shared copies (PrepareSelectedData) and opens it: connected, its
// information read, then checked for the data version the export needs,
// the data password, the operator's usual facility and his rights to every
// facility. A connection or check that fails asks whether to choose again.
// A choice cancelled on the screen goes on with the data opened before.
//
// The data stays connected from a successful open until it is handed back:
// by the next choice, or at the end (CloseData). Between the choice and the
// open, while the share steps run on the closed data, its lock is held all
// the same.

#include "app/flow/ChosenData.h"
#include "platform/DataFileLock.h"

#include <cstdint>
#include <string>
#include <vector>

class IWizardScreen;
class TComDataExport;
class TWizardShareStep;

// What a choice came to: a data set opened; no new data set, the one
// opened before kept; or nothing open.
enum class TDataOutcome { Opened, KeptPrevious, NotOpened };

struct TDataStepResult {
    TDataOutcome Outcome = TDataOutcome::NotOpened;
    // The open data's facts as the step ended; empty for NotOpened.
    TChosenData Data;
};

// Results of PrepareSelectedData and ReturnSelectedData: above 0 goes on.
inline constexpr std::int32_t SelectedDataReady = 1;
inline constexpr std::int32_t ShareReceiveFailed = -912;
inline constexpr std::int32_t CloudReceiveStopped = -922;
inline constexpr std::int32_t CloudSendStopped = -921;
inline constexpr std::int32_t ShareStoreFailed = -911;

class TWizardDataStep final {
public:
    // The export names the data version it needs.
    TWizardDataStep(IWizardScreen& screen, TWizardShareStep& share, const TComDataExport& exporter);

    // Processing kind and launch flag as the selection screen takes them.
    TDataStepResult OpenDataSelection(std::int32_t syoriType, std::int32_t launch);
    // The share-server take, then the cloud-share receive.
    std::int32_t PrepareSelectedData();
    // The cloud-share send, then the share-server store, with the data
    // closed first (refreshInfo: its information file too) and held from
    // before that close to the end of both.
    std::int32_t ReturnSelectedData(bool refreshInfo = false);
    // Closes the company database (refreshInfo: and its information file)
    // and forgets the connection.
    void DisconnectData(bool refreshInfo);
    // The end of the run: a connected data set sends its cloud share, is
    // marked free with its row refreshed and goes back to the share server.
    // A second call does nothing. False when the store to the share server
    // was due and did not go (refused, failed): the data here stays the
    // newer one.
    bool CloseData();

    bool DataConnected() const { return dataConnected_; }

private:
    // The step of opening a chosen data set for use; how the choice goes on.
    enum class TOpenStep { Opened, NextPass, Failed };
    // The choice on the selection screen: a data set taken, the data opened
    // before kept, or nothing.
    enum class TChoice { Chosen, KeepPrevious, Failed };

    TChoice ChooseData(std::int32_t syoriType, std::int32_t launch);
    TOpenStep OpenForUse();
    // A connection or check failure: the lines, then the question whether to
    // choose again; true for OK.
    bool AskSelectAgain(const std::vector<std::string>& lines);
    void SettleAfterShare();
    // Holds the chosen data's file as it stands now, beside what is held
    // already.
    void HoldBetween();
    // Frees the in-use mark the choice wrote for this operator on this
    // computer, while the data is still held between the choice and the
    // open; a mark that names anyone else stays.
    void TakeBackChoiceMark();

    IWizardScreen& screen_;
    TWizardShareStep& share_;
    std::string dataVerMajor_;
    std::string requiredVersion_;
    bool dataConnected_ = false;
    bool dataOpened_ = false;
    std::string prevDataPath_;
    // The chosen data's lock while the step has it closed between the
    // choice and the open for use, or between its use and its return: the data keeps the in-use mark the
    // choice wrote, and a mark without its lock is what another
    // installation on this computer takes for one a killed program left and
    // takes back. The file a share take puts in its place is held before
    // the old hold goes.
    std::vector<platform::DataFileLock> heldBetween_;
};
