#pragma once
// "ネットワーク ドライブの割り当て": the operator names a share server's
// folder and the drive letter it is to be reached by. Only letters that are
// not mapped yet are offered. The dialog only asks: the caller maps the
// drive (netdrive::MapDrive) after OK and reports a folder or letter that
// cannot be used.

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

class TShareDriveAssignBox final : public QDialog {
    Q_OBJECT
public:
    explicit TShareDriveAssignBox(QWidget* owner = nullptr);

    // After OK: the letter chosen (0 when none was free) and the folder typed.
    char Letter() const;
    std::string Folder() const;

    void btnBrowseClick();

    QComboBox* cmbLetter;
    QLineEdit* edtFolder;
    QPushButton* btnBrowse;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
