/*
 * Turns an export failure into operator-facing reason lines, checked in order: a file write error,
 * then a document error, then anything else.
 */
#include "app/export/RendoFileFailure.h"

#include "app/export/XmlSaveDoc.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/hooks/EdgeGuard.h"

namespace {

std::string FolderOf(const std::string& file)
{
    const auto slash = file.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a.xml" gives "/", "out/a.xml" gives "out", and "a.xml", which has no slash, gives ".".
    return slash == 0 ? "/" : file.substr(0, slash);
}

}  // namespace

std::string RendoFileFailureReason(const std::exception& error)
{
    if (const auto* write = dynamic_cast<const EXmlFileWriteError*>(&error))
        return "「" + FolderOf(write->File) + "」に書き込めません。\r" + FileWriteReasonText(write->Reason) + "\r";
    if (dynamic_cast<const EXmlDocError*>(&error) != nullptr)
        return "中間ファイルの内容を作成できませんでした。\r";
    // Any other exception, including EDataExportError, gets only the generic message.
    return std::string(UnknownErrorMessage) + "\r";
}
