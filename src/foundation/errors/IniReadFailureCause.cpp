/*
 * Explains a failed settings read in one sentence: a system error is named through SystemCause;
 * otherwise the file's text fault is reported together with the line it was found on.
 */
#include "foundation/errors/IniReadFailureCause.h"

#include <cerrno>
#include <system_error>

namespace {

std::string SystemCause(const std::error_code& reason)
{
    if (reason.category() == std::generic_category() || reason.category() == std::system_category()) {
        switch (reason.value()) {
        case EACCES:
        case EPERM:
            return "ファイルを読む権限がありません。";
        case EISDIR:
            return "ファイルの名前でフォルダがあります。";
        case EIO:
            return "ディスクから読み取れませんでした。";
        default:
            break;
        }
    }
    // Unnamed codes and codes of other categories both reach this line, and both show their raw
    // value.
    return "ファイルを読み込めませんでした。(エラー番号 " + std::to_string(reason.value()) + ")";
}

}  // namespace

std::string IniReadFailureCause(const IniFileError& error)
{
    // An error_code is true only when its value is non-zero, so a system reason outranks any text
    // fault.
    if (error.Reason())
        return SystemCause(error.Reason());
    const std::string line = std::to_string(error.Line()) + "行目";
    switch (error.TextFault()) {
    case IniTextFault::NotCp932:
        return line + "がShift-JIS(CP932)の文字として読めません。設定ファイルではないか、壊れています。";
    case IniTextFault::NotUtf8:
        return line + "がUTF-8の文字として読めません(ファイルの先頭はUTF-8の印です)。壊れています。";
    case IniTextFault::Nul:
        return line + "にNUL文字(バイト0)があり、テキストファイルではありません。壊れています。";
    case IniTextFault::None:
        break;
    }
    return "設定ファイルとして読めません。";
}
