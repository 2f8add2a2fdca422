#pragma once
// "通信設定": the communication settings of one company data set. Kinds
// 0, 1, 3 and 4 set the communication ID and password (kind 1 also the
// web-analysis switch), kind 2 the cash-book ID and password, and the
// cloud-share kinds 5 and 6 the ID, the password and the data's cloud-share
// area, chosen from the relay server's area list.
//
// The data-selection screen runs it through ShowCloudShareSetting for a data
// folder and then reads ResultArea and AreaEmpty; a launcher runs it as the
// process screen "QvTusinSettei" (SetParams, Execute) on the open data.
//
// Every close saves what the fields hold, except a cancelled cloud-share
// run (ESC); the confirmations come after the save, so answering them No
// keeps the dialog open with the values saved.

#include "comm/datafile/CommSettingsStore.h"
#include "comm/relay/RelaySettings.h"
#include "controls/widgets/TBSDI.h"
#include "foundation/hooks/ProcessRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TfmDataTusin;
class TxEdit;
class TxMaskEdit;
class TxPlButton;
class TxRadioButton;

class TfrmTusinSettei : public TBSDI, public IProcessForm {
    Q_OBJECT
public:
    explicit TfrmTusinSettei(QWidget* owner = nullptr);
    ~TfrmTusinSettei() override;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label6, *Label7;
    TxMaskEdit* txtConID;
    TxEdit* txtConPasswd;
    QCheckBox* CheckBox1;
    TxPlButton* xURLButton;
    TxRadioButton* RadioButton1;  // "クラウドシェアを利用する"
    TxRadioButton* RadioButton2;  // "クラウドシェアを利用しない"
    QLabel* Label5;               // the area line
    TxPlButton* btnKyouyu;
    QPlainTextEdit* HintArea;
    TxPlButton *ESC, *F1, *F12;

    // 0 handled (closed with F12 or by a picked area), 1 empty folder, 9
    // refused or cancelled. After 0: ResultArea (0 or less: not shared)
    // and AreaEmpty (the area held no data, so the caller uploads it).
    std::int32_t ShowCloudShareSetting(const std::string& dataFolder);
    std::int32_t ResultArea = 0;
    std::int32_t ChosenArea = 0;
    bool AreaEmpty = false;

    // IProcessForm. -1 refused or not set up; 1 shown without waiting;
    // otherwise the modal result.
    std::int32_t Execute(bool modal) override;
    void SetParams(const TProcessParams& params) override;
    int SyoriType() const { return mode_; }

    // The relay server the area choice asks.
    comm::TRelaySettings RelaySettings;
    // The area choice's screen, made for each choice; the tests give it
    // their hooks.
    std::function<void(TfmDataTusin&)> PrepareAreaScreen;

    virtual void Setup(bool modal);
    // The field texts as the settings count on them.
    std::string IdFieldText() const;
    std::string PasswordText() const;

    void txtConIDKeyPress(QChar& key);
    void txtConIDExit();
    void txtConPasswdExit();
    void ESCClick();
    void F1Click(TxPlButton* button);
    void btnKyouyuClick();
    void xURLButtonClick();

    void done(int result) override;
    void reject() override;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadSettings();
    // Saves the fields' settings and takes what was stored into the open
    // data's accounting information.
    void SaveSettings(const comm::TCommSettingValues& values, std::optional<int> cloudLine, const char* message);
    void ArrangeControls();
    void UseCloudShareLayout();
    void ShowAreaLine();
    bool OpenSettingData();
    void CloseSettingData();
    bool HasApprovedJournals() const;
    // The close: the save, then the confirmations; false keeps it open.
    void FormCloseQuery();
    bool FormClose();
    void SetIdField(const std::string& fieldText);

    TProcessParams params_;
    bool modalFlag_ = false;
    int mode_ = 0;
    std::string dataFolder_;
    int startArea_ = 0;
    bool cancelMark_ = false;
    bool idSaved_ = false;
    std::string helpPage_;
};
