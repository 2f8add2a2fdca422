/*
 * Builds a fixed-layout dialog where the operator picks a drive letter that is not mapped yet and
 * a folder, then maps the drive. ShareDriveRefusal checks the pair in a fixed order and returns
 * the first reason it fails, or an empty string when it passes. btnOKClick runs that check on
 * Letter() and Folder(). On a refusal it shows the reason and leaves the dialog open with the
 * typed values; on a pass it calls netdrive::MapDrive and accepts. The letter list is filled once,
 * in the constructor, and Browse only fills the folder field.
 */
#include "dataselect/screens/TShareDriveAssignBox.h"

#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/NetworkDrive.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <system_error>

// The letter is checked before the folder, so "no letter free" ('\0') is reported even when the
// folder is also wrong. The second check asks the system again, so a letter that was mapped after
// the list was filled is still caught here.
std::string ShareDriveRefusal(char letter, const std::string& folder)
{
    if (letter == '\0')
        return "割り当てられるドライブがありません。\r使っていないドライブの割り当てを解除してから指定して下さい。";
    if (!netdrive::RemotePath(letter).empty())
        return std::string("ドライブ ") + letter + ": は既に割り当てられています。\r別のドライブを指定して下さい。";
    if (folder.empty())
        return "接続するフォルダーが指定されていません。\rフォルダーを指定して下さい。";
    // A relative folder is refused before the file system is touched at all.
    const std::filesystem::path path(folder);
    if (!path.is_absolute())
        return "フォルダー「" + folder + "」は「/」から始まるフォルダー名で指定して下さい。";
    // These are the error_code overloads, so a lookup that fails does not throw: exists returns
    // false and the folder is reported as not found.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return "フォルダー「" + folder + "」が見つかりません。\rフォルダー名を確かめて指定し直して下さい。";
    // This catches a path that exists but names a file rather than a folder.
    if (!std::filesystem::is_directory(path, error))
        return "「" + folder + "」はフォルダーではありません。\r共有フォルダーを指定して下さい。";
    return {};
}

TShareDriveAssignBox::TShareDriveAssignBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ShareDriveAssignBox"));
    setWindowTitle(QStringLiteral("ネットワーク ドライブの割り当て"));
    setFixedSize(480, 170);
    auto* prompt = new QLabel(QStringLiteral("割り当てるドライブと、接続するフォルダーを指定して下さい。"), this);
    prompt->setGeometry(15, 12, 450, 20);
    auto* lblLetter = new QLabel(QStringLiteral("ドライブ:"), this);
    lblLetter->setGeometry(15, 46, 80, 24);
    cmbLetter = new QComboBox(this);
    cmbLetter->setObjectName(QStringLiteral("cmbLetter"));
    cmbLetter->setGeometry(100, 46, 80, 24);
    // Free letters from Z down, as the system offers them.
    for (char letter = 'Z'; letter >= 'A'; --letter)
        if (netdrive::RemotePath(letter).empty())
            cmbLetter->addItem(QString(QLatin1Char(letter)) + QLatin1Char(':'));
    auto* lblFolder = new QLabel(QStringLiteral("フォルダー:"), this);
    lblFolder->setGeometry(15, 82, 80, 24);
    edtFolder = new QLineEdit(this);
    edtFolder->setObjectName(QStringLiteral("edtFolder"));
    edtFolder->setGeometry(100, 82, 270, 24);
    btnBrowse = new QPushButton(QStringLiteral("参照..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setGeometry(380, 82, 85, 24);
    btnOK = new QPushButton(QStringLiteral("完了"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(280, 130, 85, 26);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(380, 130, 85, 26);
    connect(btnBrowse, &QPushButton::clicked, this, &TShareDriveAssignBox::btnBrowseClick);
    connect(btnOK, &QPushButton::clicked, this, AtEdge([this] { btnOKClick(); }));
    // Cancel closes with no checks, and nothing is mapped.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

char TShareDriveAssignBox::Letter() const
{
    const QString text = cmbLetter->currentText();
    // Each item reads "X:", so the first character is the letter. An empty list (no free letter)
    // gives '\0', which the refusal check turns into its own message.
    return text.isEmpty() ? '\0' : text.at(0).toLatin1();
}

std::string TShareDriveAssignBox::Folder() const
{
    // Trimming keeps surrounding spaces out of the checks: " /srv/share " is tested as
    // "/srv/share".
    return edtFolder->text().trimmed().toStdString();
}

void TShareDriveAssignBox::btnBrowseClick()
{
    // The picker opens at the typed folder. Cancelling it returns an empty string, which leaves
    // the field as it was.
    const QString folder = QFileDialog::getExistingDirectory(this, windowTitle(), edtFolder->text());
    if (!folder.isEmpty())
        edtFolder->setText(folder);
}

void TShareDriveAssignBox::btnOKClick()
{
    const std::string refusal = ShareDriveRefusal(Letter(), Folder());
    if (!refusal.empty()) {
        ShowUserMessage(refusal, TMsgDlgType::mtInformation);
        // Focus goes to the folder field for every refusal, including the letter ones.
        edtFolder->setFocus();
        return;
    }
    try {
        netdrive::MapDrive(Letter(), Folder());
    } catch (const std::exception&) {
        // The checks above passed: what is left is the store of the
        // mapping itself.
        ShowUserMessage(
            std::string("ドライブ ") + Letter() + ": を割り当てられませんでした。\r割り当ての記録に書き込めません。",
            TMsgDlgType::mtError);
        return;
    }
    // The dialog is accepted only after MapDrive returned without throwing.
    accept();
}
