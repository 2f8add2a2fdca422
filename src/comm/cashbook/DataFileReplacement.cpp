#include "comm/cashbook/DataFileReplacement.h"

#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"

#include <filesystem>

TDataFileOperations TDataFileOperations::OnServer()
{
    TDataFileOperations files;
    files.Move = [](const std::string& from, const std::string& to) {
        return DM->ServerFileMove(from, to, ConnectionMode);
    };
    files.Copy = [](const std::string& from, const std::string& to) {
        return DM->ServerFileCopy(from, to, ConnectionMode);
    };
    files.Exists = [](const std::string& path) { return DM->ServerFileExists(path, ConnectionMode); };
    files.Delete = [](const std::string& path) { return DM->ServerFileDelete(path, ConnectionMode, false); };
    return files;
}

TDataFileReplacement ReplaceCompanyDataFile(const std::string& companyPath, const std::string& receivedPath,
                                            const TDataFileOperations& files)
{
    const std::string keepCopy = std::filesystem::path(companyPath).replace_extension(".f00").string();
    TDataFileReplacement outcome;
    bool companyWhole = true;  // the company name holds a whole database
    if (files.Move(companyPath, keepCopy)) {
        outcome.Replaced = files.Copy(receivedPath, companyPath);
        if (!outcome.Replaced) {
            if (files.Exists(companyPath))
                files.Delete(companyPath);
            companyWhole = files.Move(keepCopy, companyPath);
        }
    }
    if (!companyWhole)
        outcome.KeptOriginal = keepCopy;
    else if (files.Exists(keepCopy))
        files.Delete(keepCopy);
    return outcome;
}
