#pragma once
// The conversion wizard's form: five steps on a page control (introduction,
// the company data, the calculation conditions, the file name, the summary)
// that end in the intermediate file of the account-breakdown export.
//
// Life of the form, as the program drives it:
//
//     TForm1 form({arguments after the program name, program file path});
//     if (form.Created() && form.InitApplication()) {
//         form.show();          // the first show logs the operator on
//         app.exec();           // ends when the form closes
//     }
//     // destroying the form hands the caller its window and the result
//
// The form keeps its controls and handlers; the work behind them is the
// flows' (app/flow): the run from the command line to the result posted
// back (TWizardRun, WizardRun.h says what the constructor, InitApplication
// and the destructor do), choosing and opening the data (TWizardDataStep)
// and the share steps around it (TWizardShareStep). The form lends them its
// progress window and message loop.

#include "app/flow/ChosenData.h"
#include "app/flow/DataStep.h"
#include "app/flow/ShareStep.h"
#include "app/flow/WizardRun.h"
#include "app/flow/WizardScreen.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QFileDialog;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TDeferredPage;
class TWindowHandleOwner;
class TxAnimeProgressDialog;
class TxEdit;
class TxKikanPanel16;
class TxRadioButton;
class TxWizard;

class TForm1 : public QWidget, private IWizardScreen {
    Q_OBJECT
public:
    explicit TForm1(const TWizardStart& start, QWidget* parent = nullptr);
    ~TForm1() override;

    // False when FormCreate stopped (its message was shown).
    bool Created() const { return created_; }
    // The environment set-up and the data module; false after showing the
    // initialisation message.
    bool InitApplication();
    // The logon dialog; true when the operator logged on.
    bool ShowLogonBox();

    // Handlers.
    void btnCancelClick();
    void Wizard1NextClicking(QObject* sender, bool finalState, bool& allowChange);
    void Wizard1NextClick(QObject* sender, bool finalState);
    void Wizard1PageChanged();
    void btnDataSentakuClick();
    void BitBtn4aClick();
    // The save dialog as the file button opens it: its title, the
    // documents folder, the two filters and the edit's file when it exists.
    void PrepareSaveDialog();
    void xKikanPanel3aMouseUp();
    void xKikanPanel3aKeyUp();

    // The page named name ("page1" ...), nullptr once removed.
    QWidget* Page(const QString& name) const;
    QString CurrentPageName() const;

    // The result the caller is sent: WizardCreated, WizardCancelled or
    // WizardFailed.
    std::int32_t ResultCode() const { return run_.ResultCode(); }
    // The store to the share server at the end was due and did not go.
    bool ShareStoreFailed() const { return shareStoreFailed_; }
    bool LoggedOn() const { return run_.LoggedOn(); }
    // The chosen company data is connected.
    bool DataConnected() const { return dataStep_ && dataStep_->DataConnected(); }

    // The controls the program and its tests work with. Those of the pages
    // after the first exist once their page was shown or filled on the way
    // to it (null before); a caller's run never makes the file page's.
    TxWizard* Wizard1 = nullptr;
    QPushButton* Button1 = nullptr;  // Back
    QPushButton* Button2 = nullptr;  // Next
    QPushButton* btnCancel = nullptr;
    QPlainTextEdit* Memo1a = nullptr;
    QPushButton* btnDataSentaku = nullptr;
    QTableWidget* listDataInfo = nullptr;
    QLabel* Label4a = nullptr;
    TxKikanPanel16* xKikanPanel3a = nullptr;
    TxRadioButton* RadioButton3a = nullptr;
    TxRadioButton* RadioButton3b = nullptr;
    TxEdit* Edit4a = nullptr;
    QPlainTextEdit* Memo5b = nullptr;
    // Made by PrepareSaveDialog.
    QFileDialog* SaveDialog1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    // Adds the page named name, whose controls build makes when it is first
    // shown or asked for.
    TDeferredPage* AddPage(const QString& name, void (TForm1::*build)(QWidget&));
    void BuildIntroductionPage(QWidget& page);
    void BuildDataPage(QWidget& page);
    void BuildConditionsPage(QWidget& page);
    void BuildFilePage(QWidget& page);
    void BuildSummaryPage(QWidget& page);
    void RemovePage(const QString& name);
    void FormCreate(const TWizardStart& start);
    void SetPageTexts();
    void FirstShow();
    // Gives up what overhangs the screen's free area.
    void FitToScreen();
    // Cancels every modal box open over the form.
    void CloseOpenBoxes();
    // The caller's close: the run ends cancelled.
    void CancelFromOutside();
    void EndApplication();
    void FormCloseQuery();
    void CloseDataAndLogoff();
    void FormDestroy();

    // Puts the focus on the current page's first control (Next on pages
    // without one).
    void FocusCurrentPage();
    void ReturnPressed();
    void ShowDataList();
    bool CheckDataSelection();
    void MakeSummaryText();
    bool MakeRendoFile();
    void Finish();

    // What the flows ask of the form.
    void OpenProgress(const std::string& caption, const std::string& info) override;
    void CloseProgress() override;
    void StopProgressAnimation() override;
    void ProcessPendingEvents() override;

    QPlainTextEdit* Memo1b = nullptr;
    QLabel* Label2a = nullptr;
    QLabel* Label2c = nullptr;
    QLabel* Label3a = nullptr;
    QGroupBox* GroupBox3a = nullptr;
    QGroupBox* GroupBox3b = nullptr;
    QLabel* Label3b = nullptr;
    QGroupBox* GroupBox4a = nullptr;
    QPushButton* BitBtn4a = nullptr;
    QLabel* Label4b = nullptr;
    QLabel* Memo5a = nullptr;
    TxAnimeProgressDialog* xAnimeProgressDialog1;

    TWizardRun run_;
    TWizardShareStep share_;
    // Made once the start has made the export it works for.
    std::unique_ptr<TWizardDataStep> dataStep_;
    // The facts of the data the last choice opened.
    TChosenData chosen_;
    bool created_ = false;
    bool shown_ = false;
    // What the form gave up to the screen, its pages with it.
    QSize shrink_;
    bool firstShowQueued_ = false;
    bool closing_ = false;
    bool shareStoreFailed_ = false;
    // The caller closed the wizard before it was shown.
    bool cancelAtShow_ = false;
    TDeferredPage* conditionsPage_ = nullptr;
    TDeferredPage* summaryPage_ = nullptr;
    // The program's main window as other programs reach it.
    std::unique_ptr<TWindowHandleOwner> ownWindow_;
};
