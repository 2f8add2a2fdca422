/*
 * Works out what a data folder holds besides the data's own files and the merged children's
 * folders, and counts those files and folders. DeleteConsent builds the delete's consent box and
 * appends what will stay, following a link to the folder it leads to. FolderLeftLine and
 * PartlyLeftLine phrase what the operator is told after the delete.
 */
#include "dataselect/flows/DataFolderForeign.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Only the first three names are listed; the rest are summed up by " ほか" and the counts.
constexpr std::size_t NamesShown = 3;

void Count(const fs::directory_entry& entry, TForeignContents& contents)
{
    std::error_code ec;
    // A top-level entry that is not a directory, or is a link, counts as one file and is not
    // entered.
    if (!entry.is_directory(ec) || entry.is_symlink(ec)) {
        ++contents.Files;
        return;
    }
    ++contents.Folders;
    // The directory counts itself, then everything below it. A walk error ends the count with what
    // was found so far. Directory links below are counted as files and not followed, since the
    // iterator is not told to follow them.
    for (fs::recursive_directory_iterator it(entry.path(), fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind))
            ++contents.Folders;
        else
            ++contents.Files;
    }
}

std::vector<std::string> StayingLines(const TForeignContents& contents)
{
    // No foreign names means no lines at all, so the box stays unchanged.
    if (contents.Empty())
        return {};
    std::string names;
    for (std::size_t i = 0; i < contents.Names.size() && i < NamesShown; ++i)
        names += (i == 0 ? "" : "、") + contents.Names[i];
    // For example, names {a, b, c, d} give "a、b、c ほか".
    if (contents.Names.size() > NamesShown)
        names += " ほか";
    return {"", "【削除せずに残すもの】", "　" + names,
            "　ファイル" + std::to_string(contents.Files) + "個、フォルダ" + std::to_string(contents.Folders) +
                "個はデータフォルダに残ります。"};
}

}  // namespace

TForeignContents ForeignContentsOf(const std::string& folder, const std::vector<std::string>& childNames)
{
    TForeignContents contents;
    std::error_code ec;
    // An unreadable or missing folder sets ec before the first entry, so the result is empty.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The data's own names and the merged children's folders are skipped, so a delete never
        // lists them as staying.
        if (IsDataOwnName(name) || std::find(childNames.begin(), childNames.end(), name) != childNames.end())
            continue;
        contents.Names.push_back(name);
        Count(*it, contents);
    }
    std::sort(contents.Names.begin(), contents.Names.end());
    return contents;
}

TDataSentakuNotice DeleteConsent(const std::string& label, const std::string& name, const std::string& period,
                                 const std::string& shownFolder, const std::string& folder,
                                 const std::vector<std::string>& mergedChildren)
{
    TDataSentakuNotice box;
    box.Kind = 2;
    box.Caption = "データの削除";
    box.LabelText = label;
    box.Lines = {"【データ名】",       "　" + name,       "", "【会計期間】", "　" + period, "",
                 "【データフォルダ】", "　" + shownFolder};
    box.AgreeText = "データの削除に同意します";
    if (folder.empty())
        return box;
    // Through a link the data lies where it leads: that is the folder its
    // files go from, and the link stays while that folder does.
    const std::string reached = LinkedFolderTarget(folder);
    if (!reached.empty())
        box.Lines.push_back("　リンク先：" + reached);
    const TForeignContents foreign =
        ForeignContentsOf(reached.empty() ? folder : reached, MergedChildNames(folder, mergedChildren));
    if (!foreign.Empty())
        box.LabelText += "\rデータ以外のファイルは削除せずに残します。";
    for (std::string& line : StayingLines(foreign))
        box.Lines.push_back(std::move(line));
    return box;
}

std::string FolderLeftLine(const TDataFolderRemoval& removal)
{
    // When the data itself stayed, the delete's failure is reported elsewhere, so the answer here
    // is empty.
    if (!removal.DataRemoved)
        return {};
    // Data files that failed to go take priority over telling about a folder that stayed.
    if (!removal.Done()) {
        // The data is deleted: its database went. What else of its own
        // could not go is named, with why.
        std::string text = "データを削除しました。次のファイルは削除できずに残りました。";
        for (const std::string& failed : removal.Failed)
            text += "\r" + failed;
        return text;
    }
    // A folder that went needs no line; one that stayed was kept only for its other contents.
    if (removal.FolderRemoved)
        return {};
    return "データを削除しました。データフォルダ「" + removal.Folder +
           "」にはデータ以外のものがあるため、フォルダは残しました。";
}

std::string PartlyLeftLine(const std::string& folder)
{
    return "データを削除しました。データフォルダ「" + folder + "」のファイルの一部は削除できずに残りました。";
}
