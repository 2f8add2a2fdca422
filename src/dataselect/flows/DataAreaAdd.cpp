/*
 * Adds a new data-area folder to the list. The typed name is trimmed, checked and joined to the
 * list's place. It is refused when the place does not accept it, the path is already registered or
 * the folder already exists on the server. Otherwise a row for year 1 of the group is inserted,
 * and the screen's rows are reloaded at it.
 */
#include "dataselect/flows/DataAreaAdd.h"

#include "dataselect/flows/DataFolderGuard.h"
#include "foundation/files/FolderOps.h"
#include "foundation/text/StringUtils.h"

#include <cstdio>

namespace {

constexpr const char* BadName = "フォルダ名に使用できない文字が含まれています。\r";
constexpr const char* NotADataFolder = "このフォルダはデータフォルダとして登録できません。";

void Warn(const std::string& text)
{
    ShowUserMessage(text, TMsgDlgType::mtWarning);
}

// A folder name stays one folder below the place: no separators, no
// references to the folder itself or its parent.
bool IsPlainFolderName(const std::string& name)
{
    return name != "." && name != ".." && name.find_first_of("/\\:*?\"<>|") == std::string::npos;
}

}  // namespace

bool TDataAreaAdd::MayAdd()
{
    // The list is full at MaxDataListRows entries, and the warning names that limit.
    if (ctx_.List.Entries().size() < MaxDataListRows)
        return true;
    char text[96];
    std::snprintf(text, sizeof text, "これ以上の領域追加は行えません。(最大%d件)", static_cast<int>(MaxDataListRows));
    Warn(text);
    return false;
}

std::string TDataAreaAdd::NextFolderName()
{
    char name[16];
    // The number from GetDataFolderName(1) is zero-padded to four digits, so 7 gives "0007".
    std::snprintf(name, sizeof name, "%.4d", ctx_.List.Store().GetDataFolderName(1));
    return name;
}

bool TDataAreaAdd::Run(const std::string& typed)
{
    const std::string name = TrimZen(typed);
    // A name that is empty after TrimZen ends quietly, with no warning.
    if (name.empty())
        return false;
    if (!IsPlainFolderName(name)) {
        Warn(BadName);
        return false;
    }
    const std::string path = IncludePathDelim(ctx_.List.PlacePath) + name;
    if (!IsDataFolderPlace(path, ctx_.Facts())) {
        Warn(NotADataFolder);
        return false;
    }
    TDataSentakuListCtl& store = ctx_.List.Store();
    if (store.IsDataPathToroku(path)) {
        Warn("\"" + path + "\"は既にデータリスト上に作成されています。\r");
        return false;
    }
    if (ctx_.ServerFiles()->DirExists(path)) {
        Warn("\"" + path + "\"に会計データが作成されています。\r");
        return false;
    }
    TDataListRec rec;
    rec.GROUPID = ctx_.Facts().GroupId;
    rec.NENDO = 1;
    rec.PASNAME = path;
    rec.LOCALPATH = MakeLocalDataFolder(rec);
    if (!store.InsertDataListRecord(rec, true))
        return false;
    ctx_.Rows.Reload(rec);
    return true;
}
