#include "app/export/RendoFileFailure.h"

#include "app/export/XmlSaveDoc.h"
#include "foundation/hooks/EdgeGuard.h"

#include <cerrno>

namespace {

std::string FolderOf(const std::string& file)
{
    const auto slash = file.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

std::string WriteFailureReason(const std::error_code& reason)
{
    if (reason.category() != std::generic_category() && reason.category() != std::system_category())
        return "ファイルを書き込めませんでした。";
    switch (reason.value()) {
    case EACCES:
    case EPERM:
        return "ファイルまたはフォルダに書き込む権限がありません。";
    case ENOENT:
        return "フォルダが存在しません。";
    case ENOTDIR:
        return "フォルダの指定が正しくありません。";
    case EROFS:
        return "読み取り専用の場所には書き込めません。";
    case ENOSPC:
    case EDQUOT:
        return "ディスクの空き容量が足りません。";
    case EISDIR:
        return "同じ名前のフォルダがあります。";
    case ENAMETOOLONG:
        return "ファイル名またはフォルダ名が長すぎます。";
    default:
        return "ファイルを書き込めませんでした。(エラー番号 " + std::to_string(reason.value()) + ")";
    }
}

}  // namespace

std::string RendoFileFailureReason(const std::exception& error)
{
    if (const auto* write = dynamic_cast<const EXmlFileWriteError*>(&error))
        return "「" + FolderOf(write->File) + "」に書き込めません。\r" + WriteFailureReason(write->Reason) + "\r";
    if (dynamic_cast<const EXmlDocError*>(&error) != nullptr)
        return "中間ファイルの内容を作成できませんでした。\r";
    return std::string(UnknownErrorMessage) + "\r";
}
