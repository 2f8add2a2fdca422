#pragma once
// "共有データの選択": the operator picks a data area of a share drive, or
// maintains the areas (copy and paste of a data set between areas, a new
// area, deleting an area's data, the details of an area, search, refresh,
// printing the list).
//
// A share drive is a drive letter mapped to a folder (the registry store's
// "Network\<letter>", see platform/NetworkDrive.h) whose folder holds the
// share folder ("ledrixzaimu" by default); its areas are that folder's
// sub-folders, registered in the share-server list.
//
// The data-selection screen keeps one instance: it sets DriveLetter, calls
// SetServerSentakuMode(1), runs the dialog and, after result 1, reads
// ChosenPath and ChosenName.

#include "controls/widgets/TBSDI.h"
#include "dataselect/ServerAreaList.h"
#include "dataselect/flows/ServerAreaOps.h"
#include "dataselect/screens/DataModuleLinks.h"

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
class TDataSyosaiInfoBox;
class TGridIncSearch;
class TInputDlgBox;
class TPerfectGrid;
class ICloudShareSetting;
class TServerSentakuScreen;
class TxCheckBox;
class TxPlButton;

class TServerSentakuBox : public TBSDI {
    Q_OBJECT
public:
    // Grid columns.
    enum Column {
        colNo = 0,
        colCode = 1,
        colCloud = 2,
        colName = 3,
        colNendo = 4,
        colKikan = 5,
        colFolder = 6,
        colVersion = 7,
        colSharePic = 8,
        colShareValue = 9,
        colVersionHidden = 10,
        colUpdateLock = 11,
        colGassan = 12,
        colAreaIndex = 13,
        colChildIndex = 14,
        colDataStatus = 15,
        colCloudValue = 16,
        colReadOnly = 17,
    };

    explicit TServerSentakuBox(QWidget* owner = nullptr);
    ~TServerSentakuBox() override;

    // Set by the caller before each use; kept across uses.
    std::string DriveLetter;
    // The result after modal result 1.
    std::string ChosenPath;
    std::string ChosenName;

    void SetServerSentakuMode(std::uint8_t mode);
    void ListShareDrives();
    void QueryServerDataList(bool refresh);
    void FillGrid();
    void RefreshFromFolders();
    void UpdateFunctionKeys();
    // The area (and child) behind a grid row; nullptr for none.
    TDataSentakuRec* RowArea(int row);
    TDataListRec* RowRecord(int row);
    bool IsChildRow(int row) const;

    // Used by the data-selection screen on its hidden instance.
    bool WriteDataListInfo(const TDataListRec& row);
    bool WriteServerShareStatus(const std::string& folder, std::uint8_t kind);

    // Handlers.
    void cmbDriveChange();
    void ESCClick();
    void F1Click();
    void F2Click();
    void F4Click();
    void F5Click();
    void F8Click();
    void F12Click();
    void btnDataInfoClick();
    void btnListUpdateClick();
    void btnMountClick();
    void btnSearchClick();
    void btnSearchCancelClick();
    void cboxDataListUpdateClick();
    void PerfectGrid1CellClick(int row, int col);
    void PerfectGrid1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void IncSerchTimerTimer();

    const TServerAreaList& List() const { return list_; }
    TServerAreaList& List() { return list_; }
    const TAreaCopyState& CopyState() const { return copy_; }

    QLabel* lblDrive;
    QComboBox* cmbDrive;
    TxPlButton* btnMount;
    TxPlButton* btnSearchCancel;
    TxPlButton* btnSearch;
    TxPlButton* btnDataInfo;
    TxPlButton* btnListUpdate;
    TxCheckBox* cboxDataListUpdate;
    TPerfectGrid* PerfectGrid1;
    QWidget* pnlClient;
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
    QTimer* IncSerchTimer;
    TDataListKensakuBox* DataListKensakuBox = nullptr;
    TDataSyosaiInfoBox* DataSyosaiInfoBox = nullptr;
    TInputDlgBox* InputDlg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void BuildControls();
    void SetUpGrid();
    void FillRow(int row, const TDataListRec& rec, std::int32_t areaIndex, std::int32_t childIndex);
    void SetShareColumns(int row, const std::string& folder);
    void SetRowColors(int row);
    void ShowFocusedRow(int row);
    void PerfectGrid1CellGotFocus(int row);
    void PerfectGrid1CellLostFocus(int row);
    void MoveToFolder(const std::string& folder);
    bool IsBare(const TxPlButton* button) const;
    void ClearRows();
    void AfterKey();
    // The area operations over this screen's list, copy state and cloud share.
    TServerAreaOps Ops();

    std::uint8_t mode_ = 0;
    TServerAreaList list_;
    TAreaCopyState copy_;
    std::unique_ptr<TServerSentakuScreen> screen_;
    std::vector<std::string> letters_;
    TDataKensakuRec savedKensaku_;
    bool setUpOnce_ = false;
    bool fittedToScreen_ = false;
    std::unique_ptr<TGridIncSearch> incSearch_;
    // Data communication for cloud-shared areas, made on first use.
    std::unique_ptr<ICloudShareSetting> cloudShare_;
    TDataModuleCompanyLink companyData_;
};
