#pragma once
// The web-meeting settings of the open company data ("Web会議設定"), in
// three modes: the settings page (0), the prompt for the meeting's start
// that a relay data send shows before it sends (1), and opening the stored
// meeting address in the browser (2). Registered as the process screen
// "QvMeetingToolSetting".
//
// The caller creates the dialog right before use, so it loads the current
// values; OK stores (modal result 1), Esc or Cancel store nothing (2).
// Without open company data there is nothing to load: the dialog then says
// that its start failed, closes, and Execute answers -1 like any refusal.

#include "comm/meeting/MeetingSettings.h"
#include "controls/widgets/TBSDI.h"
#include "foundation/hooks/ProcessRegistry.h"

class QLabel;
class QPlainTextEdit;
class QWidget;
class TLedrixExDateEdit;
class TxCheckBox;
class TxEdit;
class TxMaskEdit;
class TxPlButton;
class TxRadioButton;

class TMeetingToolSettingBox : public TBSDI, public IProcessForm {
    Q_OBJECT
public:
    explicit TMeetingToolSettingBox(QWidget* owner = nullptr);

    std::int32_t Execute(bool modal) override;
    void SetParams(const TProcessParams& params) override;
    virtual void Setup(bool flag);
    // Before a send: the start prompt when the data announces a meeting
    // (its result; 2 stops the send), else 0 without showing anything.
    std::int32_t AskMeetingDate();
    // After a successful send: the next send asks afresh. Always 1.
    std::int32_t ResetMeetingDate();

    std::int32_t SyoriType = 0;
    TMeetingSettings Settings;

    QWidget* pnlSetting;
    TxCheckBox* cboxMeetingUse;
    QLabel* Label1;
    QPlainTextEdit* MemoUrl;
    TxPlButton* btnPaste;
    QLabel* lblLinkUrl;
    TxCheckBox* cboxMailSousin;
    QLabel* Panel1;
    TxMaskEdit* txtConID;
    TxEdit* txtConPasswd;
    QLabel* lblConID;
    QLabel* lblConIDNote;
    QLabel* lblConIDExample;
    QLabel* lblConPasswd;
    QLabel* lblConPasswdNote;
    QLabel* lblConPasswdExample;
    TxPlButton* btnMailAddress;

    QWidget* pnlContact;
    QLabel* Label2;
    QLabel* Label3;
    TxRadioButton* btnContactHizuke;
    TLedrixExDateEdit* txtContactHizuke;
    TxPlButton* btnHizukeClear;
    TxRadioButton* btnContactLater;
    TxRadioButton* btnContactNone;

    QPlainTextEdit* HintArea;
    TxPlButton* F1;
    TxPlButton* btnOK;
    TxPlButton* btnCancel;

    void cboxMeetingUseClick(QObject* sender);
    void btnContactHizukeClick();
    void btnOKClick();
    void btnMailAddressClick();
    void lblLinkUrlClick();
    void txtConPasswdExit();
    bool ValidateInput();
    void OpenMeetingUrl();
    // The ID field as the stored form reads it: blanks where nothing was
    // typed, the hyphens kept (14 characters).
    std::string CommunicationIdText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // True, after telling the user, when the installation names no server
    // whose pages could be opened.
    bool NoServer();
    void ArrangeControls();
    void ArrangeButtons();
    void FocusChoice();
    bool modal_ = false;
    bool passwordEntered_ = false;
    TProcessParams params_;
    TDateTime promptDate_ = 0;
};
