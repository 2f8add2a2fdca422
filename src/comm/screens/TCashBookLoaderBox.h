#pragma once
// "現金出納帳の取り込み": the window of the cash-book import. It runs the
// import (TCashBookImport) by itself, 1.5 s after it shows or at once
// through RunWithoutWindow, lists the run's log and shows the selected
// item's message below the list; "ファイル出力" writes the log to a CSV or
// text file. The window has no close button of its own: the button
// captioned "閉じる" closes it with the modal result 1 once the run has
// ended. A run started without the window that fails shows the window with
// its log before RunWithoutWindow returns.

#include "comm/cashbook/CashBookImport.h"
#include "comm/screens/DataModuleCompanyConnection.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QFrame;

class TCashBookLoaderBox : public QDialog {
    Q_OBJECT
public:
    explicit TCashBookLoaderBox(QWidget* owner = nullptr);

    TImportKind ImportKind = TImportKind::CashBookData;
    TMergeMode MergeMode = TMergeMode::Merge;

    void SetReceiveDatabase(const std::string& path);
    // Office data only: runs at once without the window.
    void RunWithoutWindow();
    std::int32_t GetResult() const { return import_.GetResult(); }
    // The import itself, for what the run is given besides the settings.
    TCashBookImport& Import() { return import_; }

    QLabel* lblTitle1;
    QLabel* lblTitle2;
    QLabel* lblTitle3;
    QPushButton* btnOutput;
    QTreeWidget* ListView1;
    QFrame* pnlProgress;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QTextEdit* RichEdit1;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QTimer* Timer1;

    void btnOkClick();
    void btnCancelClick();
    void btnOutputClick();
    void ListView1SelectItem();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartTexts();
    void EndTexts();
    void ShowStep(const std::string& label);
    void FillList();

    TDataModuleCompanyConnection company_;
    TCashBookImport import_{company_};
    bool waiting_ = true;             // the run starts by itself
    bool shownAfterFailure_ = false;  // a run without the window failed
    bool running_ = false;
};
