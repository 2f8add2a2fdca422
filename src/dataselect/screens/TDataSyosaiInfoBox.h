#pragma once
// "データの詳細情報": what a data set's information file records of it, with
// the operator's changes to its display name, the two prohibitions (data
// updates, journal input), clearing a stuck state, and F7 rebuilding the
// database.
//
// The owner sets the fields below, calls SetDataSyosaiMode(1) and runs the
// dialog. After modal result 1 it reads DisplayName, StatusClear,
// UpdateLock and ReadOnly and writes them itself; Rebuilt it reads whatever
// the result (the rebuild is done here).

#include "controls/widgets/TBSDI.h"
#include "foundation/data/DataInfomationRec.h"
#include "foundation/data/DataListController.h"

#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class TxCheckBox;
class TxEdit;
class TxPlButton;

class TDataSyosaiInfoBox : public TBSDI {
    Q_OBJECT
public:
    explicit TDataSyosaiInfoBox(QWidget* owner = nullptr);

    // In.
    std::int32_t ServerMode = 0;  // 1 from the shared-data list
    TDataListRec Row;
    std::int32_t DataPlaceNo = 0;  // the data place whose list holds Row
    std::string DataPath;
    std::int32_t UpdateLock = 0;
    std::int32_t ReadOnly = 0;
    std::string DisplayName;
    std::uint8_t NameEditable = 1;
    // Out.
    std::uint8_t StatusClear = 0;
    std::uint8_t Rebuilt = 0;

    void SetDataSyosaiMode(std::uint8_t mode);
    void btnOKClick();
    // F7: the rebuild, when it is offered.
    void F1Click(TxPlButton* key);

    const TDataInfomationRec& Info() const { return info_; }
    bool CanClearStatus() const { return canClear_; }
    bool CanRebuild() const { return canRebuild_; }

    QPlainTextEdit* txtDataPath;
    QLabel* lblStatus;
    TxCheckBox* cboxStatusClear;
    TxCheckBox* cboxDataUpdateLock;
    TxCheckBox* cboxDataReadOnly;
    QLabel* imgDataSeigen;
    QLabel* lblDataSeigenMessage;
    QLabel* lblCode;
    QLabel* lblDataKbn;
    QLabel* lblName;
    QLabel* lblKana;
    TxEdit* txtListName;
    QLabel* lblNendo;
    QLabel* lblKikan;
    QLabel* lblTanto;
    QLabel* lblBumonKanri;
    QLabel* lblSitenKanri;
    QLabel* lblSiwakeKensu;
    QPlainTextEdit* HintArea;
    TxPlButton* btnOK;
    TxPlButton* btnCancel;
    TxPlButton* F1;
    TxPlButton* F2;
    TxPlButton* F3;
    TxPlButton* F4;
    TxPlButton* F5;
    TxPlButton* F6;
    TxPlButton* F7;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowBasicInfo(bool locked);
    void UpdateFunctionKeys();
    void Rebuild();

    std::uint8_t mode_ = 0;
    TDataInfomationRec info_;
    bool canClear_ = false;
    bool canRebuild_ = false;
    bool nameReadOnly_ = false;
};
