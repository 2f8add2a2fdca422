/*
 * Runs the folder, computer and save-file dialogs, applying the system-drive write guard after
 * each folder or file choice. IsSystemDriveRoot appends a delimiter, takes the canonical form and
 * compares it with GetSystemDriveRoot. When the guard hits, AsksForDocuments shows the warning.
 * Yes replaces the choice with the documents folder, and No loops back to a fresh dialog.
 */
#include "foundation/screens/FolderDialogs.h"

#include "controls/widgets/FileDialogLocale.h"

#include <QApplication>
#include <QFileDialog>
#include <filesystem>

#include "foundation/files/FileTree.h"
#include "foundation/files/FolderOps.h"
#include "foundation/program/SystemFolders.h"
#include "foundation/files/WriteGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/screens/TSelectComputerForm.h"
#include "platform/Cp932.h"

namespace {

bool IsSystemDriveRoot(const std::string& folder)
{
    return !folder.empty() && filetree::Canonical(IncludePathDelim(folder)).string() == GetSystemDriveRoot();
}

// Width in CP932 bytes; a name CP932 cannot hold counts its UTF-8 bytes,
// which are never fewer.
std::size_t PathWidth(const std::string& path)
{
    try {
        return cp932::ByteWidth(path);
    } catch (const cp932::TextEncodingError&) {
        return path.size();
    }
}

bool AsksForDocuments()
{
    return ShowUserMessage(NoWriteAccessMessage, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) ==
           mrYes;
}

}  // namespace

bool SelectFolderDlg(const std::string& title, std::string& folder, bool skipAccessCheck, const std::string& root)
{
    // Read once before the loop, so every round uses the same decision; skipAccessCheck turns the
    // guard off entirely.
    const bool guarded = !skipAccessCheck && IsUacEnabled();
    for (;;) {
        // A new dialog each round, so a declined warning reopens the browser at the same start,
        // since folder is only assigned on return.
        QFileDialog dialog(QApplication::activeWindow(),
                           QString::fromStdString(title.empty() ? "フォルダを選択して下さい" : title));
        dialog.setObjectName(QStringLiteral("SelectFolderDlg"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setFileMode(QFileDialog::Directory);
        ShowFileDialogInProgramLocale(dialog);
        const std::string start = folder.empty() ? (root.empty() ? std::string("/") : root) : folder;
        dialog.setDirectory(QString::fromStdString(start));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        const std::string path = dialog.selectedFiles().first().toStdString();
        // The width limit is checked before the guard, so a too-long path ends the call with false
        // instead of reopening the browser.
        if (PathWidth(path) > 255) {
            ShowUserMessage(FolderPathTooLongMessage, TMsgDlgType::mtError);
            return false;
        }
        if (!guarded || !IsSystemDriveRoot(path)) {
            folder = path;
            return true;
        }
        if (AsksForDocuments()) {
            folder = GetMyDocumentsDir();
            return true;
        }
    }
}

bool SelectComputerDlg(const std::string& title, std::string& name)
{
    TSelectComputerForm form(QApplication::activeWindow());
    form.SetInstructions(QString::fromStdString(title.empty() ? "コンピュータを選択して下さい" : title));
    form.SetComputerName(QString::fromStdString(name));
    if (form.exec() != QDialog::Accepted)
        return false;
    name = form.ComputerName().toStdString();
    return true;
}

bool CheckSaveFileName(QFileDialog& dialog, std::string& fileName)
{
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        const std::filesystem::path chosen(dialog.selectedFiles().first().toStdString());
        fileName = chosen.string();
        // Unlike SelectFolderDlg, there is no skip flag here. The parent folder is tested, so
        // "/a.txt" triggers the guard while "/home/a.txt" does not.
        if (!IsUacEnabled() || !IsSystemDriveRoot(chosen.parent_path().string()))
            return true;
        if (AsksForDocuments()) {
            // Only the file name survives; its folder becomes the documents folder.
            fileName = IncludePathDelim(GetMyDocumentsDir()) + chosen.filename().string();
            return true;
        }
    }
}
