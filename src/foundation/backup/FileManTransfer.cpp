/*
 * Moves a file's bytes between this machine and the database server's file system through one
 * FILETRANS row, all inside one IBTransFileMan transaction joined through JoinedTransaction. A
 * fetch has the server load its file into the row with SP_FILETOBLOB and reads the blob back. A
 * send inserts the local bytes and has the server write them out with SP_BLOBTOFILE. Each transfer
 * deletes any row left under its key before inserting, and deletes its own row before committing.
 * The server file name and the row key both carry the operator's OPCODE, so different operators'
 * transfers never share a file or a row.
 */
#include "foundation/backup/FileManTransfer.h"

#include "foundation/data/DataModule.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/FileReplace.h"
#include "platform/db/JoinedTransaction.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Every statement here runs on the file-manager connection in IBTransFileMan, the transaction that
// the callers' JoinedTransaction joins.
db::Query FileManQuery(const std::string& sql)
{
    return db::Query(DM->IBFileMan, DM->IBTransFileMan, sql);
}

// A DELETE that matches no row still succeeds. It runs before each insert, so a row left by an
// earlier failed transfer under the same key cannot collide, and after each transfer, so the row
// does not outlive the commit.
void DeleteContent(const std::string& contentId)
{
    db::Query remove = FileManQuery("DELETE FROM FILETRANS WHERE CONTENT_ID=:CONTENT_ID");
    remove.ParamByName("CONTENT_ID").SetString(contentId);
    remove.ExecSQL();
}

}  // namespace

// The work file's name with its extension replaced by the operator code, inside ServerTempDir:
// with OPCODE 12, a name of the form name.ext becomes name.12.
std::string FileManServerFile()
{
    return SystemDef.ServerTempDir + "/" +
           fs::path(BackupWorkFileName).replace_extension("." + std::to_string(SystemDef.OPCODE)).string();
}

// With OPCODE 12 this gives "QHZ_12", one key per operator.
std::string FileManContentId()
{
    return "QHZ_" + std::to_string(SystemDef.OPCODE);
}

void EnsureServerTempFolder()
{
    // Failures land in ec and are not reported here.
    std::error_code ec;
    if (!fs::is_directory(SystemDef.ServerTempDir, ec))
        fs::create_directories(SystemDef.ServerTempDir, ec);
}

// This can run while an exception unwinds, and a destructor that throws ends the program, so every
// failure is swallowed. A null DM skips the removal.
TServerFileRemoval::~TServerFileRemoval()
{
    try {
        if (DM && DM->ServerFileExists(serverFile_, ConnectionMode))
            DM->ServerFileDelete(serverFile_, ConnectionMode, false);
    } catch (const std::exception&) {
        // Left for the next transfer of the operator, which replaces it.
    }
}

bool FetchFileFromServer(const std::string& serverFile, const std::string& contentId, const std::string& localFile)
{
    db::JoinedTransaction joined(DM->IBTransFileMan);
    DeleteContent(contentId);
    // The file name goes as a parameter: a quote in the server's folder
    // must not break the statement.
    db::Query insert =
        FileManQuery("INSERT INTO FILETRANS(CONTENT_ID,CONTENT) VALUES(:CONTENT_ID,SP_FILETOBLOB(:FILENAME))");
    insert.ParamByName("CONTENT_ID").SetString(contentId);
    insert.ParamByName("FILENAME").SetString(serverFile);
    insert.ExecSQL();
    db::Query read = FileManQuery("SELECT CONTENT_ID,CONTENT FROM FILETRANS WHERE CONTENT_ID=:CONTENT_ID");
    read.ParamByName("CONTENT_ID").SetString(contentId);
    read.Open();
    bool fetched = false;
    // No row and an empty blob both count as no content, and both leave localFile untouched.
    if (!read.Eof()) {
        const std::string content = read.FieldByName("CONTENT").AsBlob();
        fetched = !content.empty();
        // Written beside and renamed over an old backup there, never over
        // it in place: on a disk too full for the new one the old one
        // stays whole.
        if (fetched)
            platform::ReplaceFileContents(localFile, content, platform::NewFileMode());
    }
    read.Close();
    DeleteContent(contentId);
    joined.Commit();
    return fetched;
}

void SendFileToServer(const std::string& localFile, const std::string& serverFile, const std::string& contentId)
{
    // The whole local file is read into memory before the transaction starts, so a missing or
    // unreadable file throws without touching the database.
    std::ifstream in(localFile, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + localFile);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    db::JoinedTransaction joined(DM->IBTransFileMan);
    DeleteContent(contentId);
    db::Query insert = FileManQuery("INSERT INTO FILETRANS(CONTENT_ID,CONTENT) VALUES(:CONTENT_ID,:CONTENT)");
    insert.ParamByName("CONTENT_ID").SetString(contentId);
    insert.ParamByName("CONTENT").SetBlob(content);
    insert.ExecSQL();
    // The SELECT is opened only for SP_BLOBTOFILE's effect of writing the blob to serverFile; none
    // of its rows are read.
    db::Query write = FileManQuery(
        "SELECT CONTENT_ID,SP_BLOBTOFILE(:FILENAME, CONTENT) AS CONTENT FROM FILETRANS WHERE CONTENT_ID=:CONTENT_ID");
    write.ParamByName("FILENAME").SetString(serverFile);
    write.ParamByName("CONTENT_ID").SetString(contentId);
    write.Open();
    write.Close();
    DeleteContent(contentId);
    joined.Commit();
}
