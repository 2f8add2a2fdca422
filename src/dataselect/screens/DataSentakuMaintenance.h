#pragma once
// The maintenance keys of the data-selection screen: copying and pasting a
// data set (F2), new data (F3), saving (F6) and
// restoring (F7) a data set through the location dialogs, adding a data
// area (F4, server modes), deleting a data set (F5), adding a
// distributed child to merged data (F3) and carrying data out to this
// computer and back (F3, client/server mode). The screen keeps
// one; its dialogs are made once, with the screen as their owner.

#include "dataselect/flows/DataCarryOut.h"
#include "dataselect/flows/DataSentakuContext.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/flows/GassanDataCtl.h"

#include <memory>
#include <optional>
#include <string>

class QWidget;
class TFileOperationBox;
class TFileOperationBoxEx1;
class TInputDlgBox;

class TDataSentakuMaintenance final : public IBackupLocations, public ICarryWayChoice {
public:
    TDataSentakuMaintenance(QWidget* owner, TDataSentakuContext& context);

    // The results of the flows (TSaveResult, TRestoreResult, ...) as
    // numbers: what the keys' callers look at.
    int PasteData();
    // F3 on a blank row: new data made in its folder by the basic-settings
    // process; always 1.
    int CreateNewData();
    int BackupData();
    int RestoreData();
    bool AddDataArea();
    bool DeleteData(bool reportFailure);
    int AddBunsanData();
    bool CarryOutData();

    std::optional<std::string> SaveFolder() override;
    std::optional<std::string> RestoreFolder() override;
    // Asked in a TWhichDataSetBox made for the one question.
    std::optional<std::int32_t> CarryWay(bool takenOut) override;

    TFileOperationBox* SaveDialog();
    TFileOperationBoxEx1* RestoreDialog();

private:
    QWidget* owner_;
    TDataSentakuContext& ctx_;
    TFileOperationBox* saveDialog_ = nullptr;
    TFileOperationBoxEx1* restoreDialog_ = nullptr;
    TInputDlgBox* inputDialog_ = nullptr;
    std::unique_ptr<TGassanDataCtl> gassan_;
};
