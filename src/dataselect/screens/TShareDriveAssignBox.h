#pragma once
// "ネットワーク ドライブの割り当て": the operator names a share server's
// folder and the drive letter it is to be reached by. Only letters that are
// not mapped yet are offered. OK maps the drive (netdrive::MapDrive) and
// closes; a folder or letter that cannot be mapped is refused with the
// reason, and the dialog stays open with what was typed, to be put right.

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

// Why the letter and folder cannot be mapped, in the operator's words;
// empty when they can.
std::string ShareDriveRefusal(char letter, const std::string& folder);

class TShareDriveAssignBox final : public QDialog {
    Q_OBJECT
public:
    explicit TShareDriveAssignBox(QWidget* owner = nullptr);

    // After OK: the letter chosen (0 when none was free) and the folder typed.
    char Letter() const;
    std::string Folder() const;

    void btnBrowseClick();
    // Maps the drive and closes with Accepted, or tells why it cannot and
    // stays open.
    void btnOKClick();

    QComboBox* cmbLetter;
    QLineEdit* edtFolder;
    QPushButton* btnBrowse;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
