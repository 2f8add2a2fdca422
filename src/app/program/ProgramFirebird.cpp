#include "app/program/ProgramFirebird.h"

#include "platform/SpecialFolders.h"
#include "platform/db/EngineFileSize.h"
#include "platform/db/FirebirdRoot.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

std::filesystem::path UseProgramFirebirdRoot()
{
    // Before anything is laid out: under a limit too small for the engine
    // even the copy of its modules would fail, for a reason that hides
    // this one.
    try {
        db::CheckEngineFileSizeLimit();
    } catch (const db::FileSizeLimitError& error) {
        throw std::runtime_error("ファイルサイズの上限(ulimit -f)が" + std::to_string(error.Limit()) +
                                 "バイトで、データベースエンジンには小さすぎます。上限をなくすか、" +
                                 std::to_string(db::EngineFileSizeNeed) + "バイト以上にしてください。");
    }
    const char* named = std::getenv("FIREBIRD");
    const std::filesystem::path root = named != nullptr && *named != '\0'
                                           ? std::filesystem::path(named)
                                           : std::filesystem::path(folders::CommonAppData()) / "ledrix" / "firebird";
    db::LayOutFirebirdRoot(root);
    db::UseFirebirdRoot(root);
    return root;
}
