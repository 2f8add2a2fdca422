/*
 * Turns the error_code of a failed write into one Japanese sentence for the operator: a fixed
 * sentence for common errno values, and the error number appended for other system codes.
 */
#include "foundation/errors/FileWriteReason.h"

#include <cerrno>

std::string FileWriteReasonText(const std::error_code& reason)
{
    // The values of other categories are not errno numbers, so no number is shown for them.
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
    case EFBIG:
        return "ファイルの大きさが上限を超えます。";
    case EISDIR:
        return "同じ名前のフォルダがあります。";
    case ENAMETOOLONG:
        return "ファイル名またはフォルダ名が長すぎます。";
    default:
        return "ファイルを書き込めませんでした。(エラー番号 " + std::to_string(reason.value()) + ")";
    }
}
