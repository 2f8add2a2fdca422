#include "dataselect/flows/DataFolderForeign.h"

#include "foundation/files/DataFileSetAside.h"
#include "foundation/program/InstallationNames.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t NamesShown = 3;

bool IsDataOwn(const std::string& name)
{
    return name == DataDbFileName || name == DataIniFileName || name == DataBackupFileName ||
           IsSetAsideName(DataDbFileName, name);
}

void Count(const fs::directory_entry& entry, TForeignContents& contents)
{
    std::error_code ec;
    if (!entry.is_directory(ec) || entry.is_symlink(ec)) {
        ++contents.Files;
        return;
    }
    ++contents.Folders;
    for (fs::recursive_directory_iterator it(entry.path(), fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind))
            ++contents.Folders;
        else
            ++contents.Files;
    }
}

}  // namespace

TForeignContents ForeignContentsOf(const std::string& folder)
{
    TForeignContents contents;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsDataOwn(name))
            continue;
        contents.Names.push_back(name);
        Count(*it, contents);
    }
    std::sort(contents.Names.begin(), contents.Names.end());
    return contents;
}

std::vector<std::string> ForeignContentsLines(const TForeignContents& contents)
{
    if (contents.Empty())
        return {};
    std::string names;
    for (std::size_t i = 0; i < contents.Names.size() && i < NamesShown; ++i)
        names += (i == 0 ? "" : "、") + contents.Names[i];
    if (contents.Names.size() > NamesShown)
        names += " ほか";
    return {"", "【データ以外のファイル】", "　" + names,
            "　ファイル" + std::to_string(contents.Files) + "個、フォルダ" + std::to_string(contents.Folders) +
                "個もデータフォルダと一緒に削除されます。"};
}
