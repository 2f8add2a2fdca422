/*
 * Path and display helpers shared by data-list readers and writers. Each depends only on its
 * inputs, apart from the data root taken from SystemDef.
 */
#include "dataselect/DataListRecords.h"

#include "foundation/files/FolderOps.h"
#include "foundation/program/SystemDef.h"

#include <array>
#include <cstdio>

std::string StoredPathToFolder(std::string_view stored)
{
    std::string path(stored);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string LastPathComponent(std::string_view path)
{
    // Dropping a trailing separator first makes "a/b/" give "b" instead of an empty string.
    const std::string trimmed = ExcludePathDelim(path);
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string MakeLocalDataFolder(const TDataListRec& rec)
{
    std::string local = ExcludePathDelim(rec.PASNAME);
    if (rec.NETDRIVE == 1 && !rec.PASNAME.empty()) {
        char number[16];
        // REC is printed with at least four digits, so REC 7 under a root of "/data" gives
        // "/data/0007".
        std::snprintf(number, sizeof number, "%.4d", rec.REC);
        local = ExcludePathDelim(SystemDef.SYSDIR) + "/" + number;
        if (rec.GASSAN > 2)
            local += "/" + LastPathComponent(rec.PASNAME);
    }
    return local;
}

int GetShareState(const TDataListRec& rec)
{
    if (rec.NETDRIVE != 1)
        return 0;
    return rec.KYOYULOCK == 1 ? 2 : 1;
}

std::string GetDataStatusName(std::int32_t code)
{
    static const std::array<const char*, 11> names{"－",     "－",         "使用中",   "データロック中",
                                                   "保存中", "復元中",     "コピー中", "貼り付け中",
                                                   "削除中", "新規作成中", "破損"};
    // Negative or out-of-table codes fall back to the unknown-state text instead of indexing past
    // the array.
    if (code < 0 || code >= static_cast<std::int32_t>(names.size()))
        return "状態不明";
    return names[static_cast<std::size_t>(code)];
}
