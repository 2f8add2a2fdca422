#pragma once
// The last step of a replacing cash-book import: the received database file
// takes the place of the company database file, after both connections are
// closed and the run's transaction is committed.
//
// The company file is first moved aside to a keep copy (the same name with
// the extension ".f00"); then the received file is copied to the company
// name. When the copy fails, whatever it left at the company name is
// removed and the keep copy moved back. The keep copy is deleted only once
// the company name holds a whole database again (the received one, or the
// original moved back): when the move back fails too, the keep copy is the
// only copy of the company data left and stays where it is.
//
// On this computer (stand-alone mode) the keep copy is journaled
// (DataFileSetAside.h): a run killed between the two renames, which leaves
// no company file at all, is put back at the next start or the next open of
// the data.

#include <functional>
#include <string>

#include "platform/db/ConnectionMode.h"

class TServerFileOperations;

// The file operations of the replacement. OnServer gives the given server
// file operations in the connection mode (the engine's host in the server
// modes, this computer's files in stand-alone mode, journaled in tempFolder).
struct TDataFileOperations {
    std::function<bool(const std::string& from, const std::string& to)> Move;
    std::function<bool(const std::string& from, const std::string& to)> Copy;
    std::function<bool(const std::string& path)> Exists;
    std::function<bool(const std::string& path)> Delete;
    // The work folder that journals a keep copy made on this computer;
    // empty when the files are the server's.
    std::string JournalFolder;

    static TDataFileOperations OnServer(TServerFileOperations& server, db::ConnectionMode mode,
                                        const std::string& tempFolder);
};

struct TDataFileReplacement {
    bool Replaced = false;
    // Set when the original company data could not be put back: the path
    // of the keep copy that now holds it.
    std::string KeptOriginal;
};

TDataFileReplacement ReplaceCompanyDataFile(const std::string& companyPath, const std::string& receivedPath,
                                            const TDataFileOperations& files);
