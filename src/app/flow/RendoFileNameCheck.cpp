/*
 * Checks an intermediate file name: the warning for the file-name step, and the stricter check for
 * a name passed by a caller.
 */
#include "app/flow/RendoFileNameCheck.h"

#include "app/export/RendoFile.h"

#include <climits>
#include <filesystem>

namespace {

std::string WithSlash(std::string folder)
{
    // Evens out the trailing slash: "/mnt" and "/mnt/" both become "/mnt/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

std::string RendoFileNameRefusal(const std::string& fileName, const std::string& systemDrive)
{
    // A name that is empty or ends in a separator has no file name part.
    if (std::filesystem::path(fileName).filename().empty())
        return "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r";
    const std::string folder = std::filesystem::path(RendoFilePath(fileName)).parent_path().string();
    if (WithSlash(folder) == WithSlash(systemDrive))
        return "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(" + systemDrive +
               ")直下にﾌｧｲﾙは指定できません。\r別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r";
    return {};
}

bool CallerFileNameUsable(const std::string& fileName, const std::string& systemDrive)
{
    if (!RendoFileNameRefusal(fileName, systemDrive).empty())
        return false;
    const std::filesystem::path path(RendoFilePath(fileName));
    // PATH_MAX counts the terminating null, so a path of exactly PATH_MAX bytes fails.
    if (path.native().size() >= PATH_MAX)
        return false;
    for (const std::filesystem::path& part : path)
        if (part.native().size() > NAME_MAX)
            return false;
    std::error_code error;
    // The error_code turns a missing or unreadable folder into false instead of an exception.
    return std::filesystem::is_directory(path.parent_path(), error);
}
