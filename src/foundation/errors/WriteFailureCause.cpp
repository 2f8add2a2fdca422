/*
 * Maps the system error codes of failed writes to operator sentences and builds messages on them.
 * KnownWriteFailureCause holds the table, and LedByKnownCause and FileWriteReasonText word
 * messages from it. SystemCauseOf digs the code out of an exception, and the read-write pair
 * explains the engine's permission refusal by asking the system about the local file.
 */
#include "foundation/errors/WriteFailureCause.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The engine's "no permission for %s access to %s %s".
constexpr std::int32_t NoPermissionCode = 335544352;

}  // namespace

std::optional<std::string> KnownWriteFailureCause(const std::error_code& cause)
{
    // Only generic and system codes carry errno values; a value from another category could
    // collide with one.
    if (cause.category() != std::generic_category() && cause.category() != std::system_category())
        return std::nullopt;
    switch (cause.value()) {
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
        return std::nullopt;
    }
}

std::string LedByKnownCause(const std::error_code& cause, const std::string& message)
{
    if (const std::optional<std::string> known = KnownWriteFailureCause(cause))
        return *known + "\r" + message;
    return message;
}

std::error_code SystemCauseOf(const std::exception& error)
{
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return system->code();
    if (const auto* ini = dynamic_cast<const IniFileError*>(&error))
        return ini->Reason();
    return {};
}

std::string FileWriteReasonText(const std::error_code& reason)
{
    if (const std::optional<std::string> known = KnownWriteFailureCause(reason))
        return *known;
    if (reason.category() != std::generic_category() && reason.category() != std::system_category())
        return "ファイルを書き込めませんでした。";
    return "ファイルを書き込めませんでした。(エラー番号 " + std::to_string(reason.value()) + ")";
}

bool IsReadWriteRefusal(const db::FbError& error)
{
    const std::vector<std::string>& arguments = error.Arguments();
    // Both must hold: the permission code is in the status vector, and "read-write" is among its
    // text arguments.
    return error.HasCode(NoPermissionCode) &&
           std::find(arguments.begin(), arguments.end(), "read-write") != arguments.end();
}

std::string ReadWriteRefusalCause(const std::string& localFile)
{
    // AT_EACCESS tests with the effective ids, and on refusal errno gives the reason, for example
    // EROFS for a read-only mount. A reason outside the table falls through to the plain lack of
    // the right.
    if (!localFile.empty() && ::faccessat(AT_FDCWD, localFile.c_str(), W_OK, AT_EACCESS) != 0)
        if (const std::optional<std::string> known =
                KnownWriteFailureCause(std::error_code(errno, std::generic_category())))
            return *known;
    // permission_denied is EACCES, which the table names, so the dereference always finds a value.
    return *KnownWriteFailureCause(std::make_error_code(std::errc::permission_denied));
}
