#include "foundation/files/WriteGuard.h"

#include "foundation/files/FileTree.h"
#include "foundation/files/FolderOps.h"
#include "foundation/files/RegistryRead.h"
#include "foundation/program/SystemFolders.h"
#include "foundation/hooks/UserMessage.h"

#include <variant>

bool IsUacEnabled()
{
    RegValue value;
    try {
        RegReadValue(RootKey::HKEY_LOCAL_MACHINE, UacPolicyKey, UacPolicyValue, value);
    } catch (const RegistryStoreError& error) {
        // Said, and taken as on: the guard then asks before the root is
        // written rather than letting it pass unasked.
        ShowUserMessage(RegistryStoreUnreadableMessage + std::string(error.what()), TMsgDlgType::mtError);
        return true;
    }
    const auto* number = std::get_if<std::int32_t>(&value);
    return number && *number == 1;
}

bool CheckWritableFolder(std::string& folder)
{
    // An empty folder means the current one, which is never the root; a
    // delimiter added to it would make it the root.
    if (folder.empty())
        return true;
    folder = IncludePathDelim(folder);
    if (filetree::Canonical(folder).string() != GetSystemDriveRoot() || !IsUacEnabled())
        return true;
    if (ShowUserMessage(NoWriteAccessMessage, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return false;
    folder = IncludePathDelim(GetMyDocumentsDir());
    return true;
}

bool CheckWritableFile(std::string& fileName)
{
    const auto slash = fileName.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (!CheckWritableFolder(folder))
        return false;
    fileName = folder + name;
    return true;
}
