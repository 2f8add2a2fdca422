/*
 * Carries out the data-file replacement. OnServer builds the file operations over the server file
 * calls. ReplaceCompanyDataFile takes the journaled path when a journal folder is set; otherwise
 * it moves, copies and moves back with those operations directly.
 */
#include "comm/cashbook/DataFileReplacement.h"

#include "foundation/data/ServerFileOperations.h"
#include "foundation/files/DataFileSetAside.h"

#include <filesystem>
#include <optional>

TDataFileOperations TDataFileOperations::OnServer(TServerFileOperations& server, db::ConnectionMode mode,
                                                  const std::string& tempFolder)
{
    // The mode number is taken once. The operations capture server by reference, so server must
    // outlive them.
    const std::uint8_t number = db::ModeNumber(mode);
    TDataFileOperations files;
    files.Move = [&server, number](const std::string& from, const std::string& to) {
        return server.ServerFileMove(from, to, number);
    };
    files.Copy = [&server, number](const std::string& from, const std::string& to) {
        return server.ServerFileCopy(from, to, number);
    };
    files.Exists = [&server, number](const std::string& path) { return server.ServerFileExists(path, number); };
    files.Delete = [&server, number](const std::string& path) { return server.ServerFileDelete(path, number, false); };
    // Only stand-alone mode gets a journal folder, which sends the replacement down the journaled
    // path.
    if (mode == db::ConnectionMode::StandAlone)
        files.JournalFolder = tempFolder;
    return files;
}

namespace {

// The replacement as the next start names it when it never ended.
constexpr const char* ReplaceStepName = "受信データの移行";

TDataFileReplacement ReplaceJournaled(const std::string& companyPath, const std::string& keepCopy,
                                      const std::string& receivedPath, const TDataFileOperations& files)
{
    TDataFileReplacement outcome;
    std::optional<TDataFileSetAside> aside;
    try {
        // Constructing the set-aside moves the company file to the keep copy and journals it under
        // ReplaceStepName. A throw leaves Replaced false and KeptOriginal empty.
        aside.emplace(files.JournalFolder, companyPath, keepCopy, ReplaceStepName, TDataFileSetAside::TBy::Move);
    } catch (const std::exception&) {
        // Nothing was set aside: the company file is as it was.
        return outcome;
    }
    outcome.Replaced = files.Copy(receivedPath, companyPath);
    // A failed copy puts the original back through the journal; the keep copy is reported only
    // when that fails too.
    if (outcome.Replaced)
        aside->Done();
    else if (!aside->PutBack())
        outcome.KeptOriginal = keepCopy;
    return outcome;
}

}  // namespace

TDataFileReplacement ReplaceCompanyDataFile(const std::string& companyPath, const std::string& receivedPath,
                                            const TDataFileOperations& files)
{
    // For example, data/K001.fdb gives the keep copy data/K001.f00.
    const std::string keepCopy = std::filesystem::path(companyPath).replace_extension(".f00").string();
    TDataFileReplacement outcome;
    if (!files.JournalFolder.empty())
        return ReplaceJournaled(companyPath, keepCopy, receivedPath, files);
    bool companyWhole = true;  // the company name holds a whole database
    // When the first move fails nothing has changed: companyWhole stays true, and any keep copy
    // already at that name is deleted.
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
