#include "app/export/RendoFileFailure.h"

#include "app/export/XmlSaveDoc.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/hooks/EdgeGuard.h"

#include <optional>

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
    if (const std::optional<std::string> known = KnownWriteFailureCause(reason))
        return *known;
    if (reason.category() != std::generic_category() && reason.category() != std::system_category())
        return "ファイルを書き込めませんでした。";
    return "ファイルを書き込めませんでした。(エラー番号 " + std::to_string(reason.value()) + ")";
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
