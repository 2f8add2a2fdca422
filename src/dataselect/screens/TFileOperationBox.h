#pragma once
// The small dialog in which the operator chooses where a data set is saved
// or from where it is restored: a location from the list of recently used
// ones (or browsed for) and, for the file kinds, a file name.
//
// The caller sets the fields, calls Setup, runs exec() and on 1 reads
// ResultPath. The dialog hides on close and is reused; each Setup reloads
// the history. OK stays open until the entry passes its checks; with
// UseHistory 1 an accepted location moves to the top of the history file.

#include "controls/widgets/TBSDI.h"

#include <QColor>
#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class TLocationHistory;
class TxComboBox;
class TxEdit;
class TxPlButton;

class TFileOperationBox : public TBSDI {
    Q_OBJECT
public:
    explicit TFileOperationBox(QWidget* owner = nullptr);
    ~TFileOperationBox() override;

    // 0 open a file, 1 save a file, 2 and 3 choose a folder.
    std::int32_t OperationKind = 0;
    std::uint8_t UseHistory = 0;
    std::string IniFolder;
    std::string IniFileName;
    std::string IniSection;
    std::string DialogCaption;
    std::string MainMessage;
    QColor MainMessageColor;
    std::string LocationCaption;
    std::string DefaultFolder;
    std::string DefaultFileName;
    std::string LocationHint;
    std::string FileNameHint;
    std::string DefaultExt;
    std::string FilterName;

    std::string ResultPath;

    virtual void Setup(std::uint8_t value);
    virtual void ApplySettings();
    virtual void SetHints();

    void btnSansyoClick();
    virtual void btnOKClick();
    void btnHistDeleteClick();

    // The chosen location: selected in the list, inserted at the top when
    // absent.
    void SelectHistoryFolder(const std::string& folder);
    std::string Location() const;

    QLabel* lblMain;
    QLabel* lblFileSelect;
    TxComboBox* cmbFileSelect;
    TxPlButton* btnSansyo;
    TxPlButton* btnHistDelete;
    QLabel* lblFileName;
    TxEdit* txtFileName;
    QPlainTextEdit* HintArea;
    TxPlButton* btnOK;
    TxPlButton* btnCancel;

protected:
    bool IsFileKind() const { return OperationKind == 0 || OperationKind == 1; }
    // Checks the entry and, when it passes, sets ResultPath, saves the
    // history and closes with 1.
    void AcceptLocation();
    void showEvent(QShowEvent* event) override;

private:
    void LoadHistory();
    void SaveHistory();
    std::string CurrentFilePath() const;

    std::uint8_t setupValue_ = 0;
    std::unique_ptr<TLocationHistory> history_;
};
