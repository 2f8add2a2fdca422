#pragma once
// The data-selection screen: the operator chooses a company data set (or,
// in processing kinds 2 and 4, an empty place for new data) from the data
// list. It is a process screen, started by the name "QvDataSenkaku" (see
// DataSenkakuProcess.h) with parameter lines:
//
//   SyoriType     0-5, the kind of work (3 the wizard's "choose only");
//                 above 5 SetParams throws "処理タイプに範囲外の値が設定され
//                 ました。"; negative or not a number keeps the kind
//   FormStyle     2 a normal window, other values but 0 and 1 stay on top
//                 (there are no MDI windows here: 0 and 1 are normal too)
//   JyokenSet     the list is filtered by DataType, CodeType and one of
//                 DataVer / DataVerMajor / DataVerMore (the last of these,
//                 in that order, decides), and ManualFree=1 keeps the form
//                 alive after its close for its creator to free
//   OnlySA_Syori, OnlySA_BackupPath   carry mode and folder of kind 5
//
// Execute(true) loads the list and runs the screen modally: 1 chosen (the
// data folder in SystemDef.DataDir, its registered path in
// SystemDef.DataPathRegistered; kinds 2 and 4 leave "PATH1=..\rPATH2=.." in
// SystemDef.DataSelectResult instead), 2 cancelled, 3 quit confirmed
// (kind 1), -1 refused or not set up. Execute(false) only shows the form.
//
// The screen keeps its controls and its handlers; the work behind them is
// done by the flows of dataselect/flows (choosing a row, refreshing the
// list, saving and restoring, the lock column, the data places, the keys)
// over the rows of its grid (DataSentakuGrid.h).
//
// The cloud column and the cloud button are there when cloud share applies
// and data communication has installed its settings
// (CloudShareSettingFactory.h); otherwise the column has width 0 and the
// button is hidden.

#include "controls/widgets/TBSDI.h"
#include "dataselect/DataKensakuRec.h"
#include "dataselect/flows/DataSentakuContext.h"
#include "dataselect/flows/DataSentakuRequest.h"
#include "dataselect/screens/DataSentakuGrid.h"
#include "foundation/hooks/ProcessRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class TDataListKensakuBox;
class TDataPlaceBox;
class TDataPlaceChoice;
class TDataSentakuMaintenance;
class ICloudShareSetting;
class TDataSyosaiInfoBox;
class TGridIncSearch;
class TServerSentakuBox;
class TDataSentakuProgramAdapter;
class TDataSentakuScreenAdapter;
class TPerfectGrid;
class TxAnimeProgressDialog;
class TxCheckBox;
class TxPlButton;

struct TOtherVersionRow;
class TDataSentakuBox : public TBSDI, public IProcessForm {
    Q_OBJECT
public:
    // Grid columns by meaning.
    using Column = TDataSentakuGrid::Column;
    using enum TDataSentakuGrid::Column;

    explicit TDataSentakuBox(QWidget* parent = nullptr);
    ~TDataSentakuBox() override;

    // IProcessForm.
    std::int32_t Execute(bool modal) override;
    void SetParams(const TProcessParams& params) override;

    // 0-5; above 5 throws std::out_of_range with the range message.
    void SetSyoriType(std::int32_t kind);
    std::uint8_t SyoriType() const { return SyoriTypeNumber(request_.SyoriType); }
    void PrepareSyoriType(bool modal);

    // The list: its conditions and order, read and drawn.
    void InitDataList();
    std::int32_t QueryDataList();
    TDataListRec* GetRowRecord(int row);
    // Brings rows back in step with their data folders: -1 every row, a
    // grid row only that row; it always answers false.
    bool DataListRefresh(int row);
    // Throws std::runtime_error for a row without a registered path.
    void SaveRowRecord(const TDataListRec& rec);
    // What the last restore's checks learnt of its backup.
    const TRestoreSourceRec& RestoreSource() const;

    // Keys and hints.
    void UpdateFunctionKeys();
    void SetHints();
    // The data sets the list keeps out for their version alone, for the
    // grid's hint.
    std::vector<TOtherVersionRow> OtherVersionRows() const;
    void ESCClick();
    void F1Click();
    void F12Click();
    // F8: the data list on paper or in the preview.
    void PrintDataList();
    void btnSearchClick();
    void btnSearchCancelClick();
    void btnListUpdateClick();

    // Data places (connection modes 1 and 2).
    void FillDataPlaceCombo();
    void cmbDataManChange();
    void cmbDataManExit();
    // "設定": the places dialog; the combo follows what was changed there.
    void btnDataManClick();
    std::int32_t DataPlaceNo() const;
    const std::string& DataPlacePath() const;
    // Shared data (connection mode 0): take and store by the buttons, the
    // automatic box, F4's unassign, and the steps a save runs first.
    void btnKyoyuDataDownClick();
    void btnKyoyuDataUpClick();
    void cboxKyoyuDataAutoClick();
    std::int32_t GetShareData(bool automatic);
    std::int32_t PutShareData(bool automatic);
    bool AutoShareData();
    bool UnassignShareData();
    void F4Click();
    // "情報": the details of the current row's data.
    void btnDataInfoClick();
    void btnCloudShareClick();

    // Column 8 of a data row: locks or frees the data in the data list.
    void LockColumnClick(int row);

    // Grid handlers.
    void PerfectGrid1CellClick(int row, int col);
    void PerfectGrid1CellGotFocus(int row, int col);
    void PerfectGrid1CellLostFocus(int row, int col);
    void PerfectGrid1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void PerfectGrid1DblClick();
    void IncSerchTimerTimer();

    // What the screen holds, for its callers.
    const TDataKensakuRec& EffectiveConditions() const;
    const TDataKensakuRec& ParameterConditions() const { return paramKensaku_; }
    std::int32_t SortColumn() const;
    bool SortDescending() const;
    std::uint8_t CarryMode() const { return request_.CarryMode; }
    const std::string& BackupFolder() const { return request_.BackupFolder; }
    const std::vector<std::int32_t>& DisplayList() const;
    // The folder of the row being chosen; empty after a refusal.
    const std::string& ChosenPath() const { return chosen_.Path; }
    // What the screen's commands share; a command can be run on it with
    // arguments of its own.
    TDataSentakuContext& Context() { return *context_; }

    // Controls.
    QWidget* pnlTop;
    QWidget* pnlDataMan;
    QLabel* lblDataMan;
    // Compared by the application-wide event filter, which already runs
    // while the constructor makes the controls.
    QComboBox* cmbDataMan = nullptr;
    TxPlButton* btnDataMan;
    TxPlButton* btnCloudShare;
    TxPlButton* btnKyoyuDataUp;
    TxPlButton* btnKyoyuDataDown;
    TxPlButton* btnSearchCancel;
    TxPlButton* btnSearch;
    TxPlButton* btnDataInfo;
    TxPlButton* btnListUpdate;
    TxCheckBox* cboxKyoyuDataAuto;
    TPerfectGrid* PerfectGrid1;
    QWidget* pnlBottom;
    QPlainTextEdit* HintArea;
    TxPlButton* ESC;
    TxPlButton* F1;
    TxPlButton* F2;
    TxPlButton* F3;
    TxPlButton* F4;
    TxPlButton* F5;
    TxPlButton* F6;
    TxPlButton* F7;
    TxPlButton* F8;
    TxPlButton* F12;
    QLineEdit* txtIncSerch;
    TDataListKensakuBox* DataListKensakuBox = nullptr;  // owned by the form
    TDataPlaceBox* DataPlaceBox = nullptr;              // owned by the form
    TServerSentakuBox* ServerSentakuBox = nullptr;      // owned by the form
    TDataSyosaiInfoBox* DataSyosaiInfoBox = nullptr;    // owned by the form
    QTimer* IncSerchTimer;
    TxAnimeProgressDialog* xAnimeProgressDialog1 = nullptr;  // while a long step runs

    // A maintenance key (F2 to F7), pressed or clicked: runs what its
    // caption offers.
    void MaintenanceKeyClick(TxPlButton* button);
    TDataSentakuMaintenance& Maintenance() { return *maintenance_; }

public slots:
    void done(int result) override;
    // The close box ends with 2 like Esc, without Esc's cancel flag, so
    // that kind 1 asks whether to quit.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetUpGrid();
    void FormCreate();
    bool FormCloseQuery(int& result);
    void FormClose();
    void DataFormKeyUp(int& key, Qt::KeyboardModifiers shift);
    void FocusLastSelectedRow();
    // The grid counts as the form's active control also while a button of
    // the form has the focus: a click on a key or command button acts on
    // the grid's current row and must not take away what the keys offer.
    bool GridIsActive() const;
    void SetCaption(TxPlButton* button, const char* caption);
    bool IsBare(const TxPlButton* button) const;

    TDataSentakuRequest request_;
    TChosenDataPath chosen_;
    bool modal_ = false;
    TProcessParams params_;
    std::string previousPath_;
    bool cancelled_ = false;
    TDataKensakuRec savedKensaku_;
    TDataKensakuRec paramKensaku_;
    std::int32_t savedKyoyuAuto_ = 0;
    std::unique_ptr<TGridIncSearch> incSearch_;
    // The cursor went to the data chosen last in this call. Only the call's
    // first show puts it there; a later show (back from the shared-data
    // screen, the modal run shown afresh, whenever the display maps or
    // activates it) keeps the row the operator is on, where a key acts.
    bool cursorPlacedForCall_ = false;
    bool fittedToScreen_ = false;
    std::int32_t keyState_ = 0;
    std::int32_t searchTag_ = 0;

    std::unique_ptr<TDataSentakuList> list_;
    std::unique_ptr<TDataSentakuGrid> grid_;
    std::unique_ptr<TDataSentakuScreenAdapter> screen_;
    std::unique_ptr<TDataSentakuProgramAdapter> program_;
    std::unique_ptr<TDataSentakuContext> context_;
    std::unique_ptr<TDataPlaceChoice> places_;
    std::unique_ptr<TDataSentakuMaintenance> maintenance_;
    // The cloud-share settings, made on the button's first use.
    std::unique_ptr<ICloudShareSetting> cloudSetting_;
};
