#pragma once
// The demonstration steps' way into a database of the installation: one
// attachment with one transaction, committed by Commit and rolled back when
// the session ends without it. A folder without the database, or a file
// there that is no database, is said in the tool's words
// (std::runtime_error); any other failure to attach is the engine's
// db::FbError.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "DemoData.h"

#include <filesystem>
#include <string_view>

namespace demodata {

class Session final {
public:
    Session(const std::filesystem::path& file, const Login& login);
    db::Query Query(std::string_view sql) { return db::Query(database_, transaction_, sql); }
    void Commit() { transaction_.Commit(); }

private:
    db::Database database_;
    db::Transaction transaction_;
};

inline std::filesystem::path CompanyFile(const std::filesystem::path& folder)
{
    return folder / "qhacc.fdb";
}
inline std::filesystem::path SystemFile(const std::filesystem::path& folder)
{
    return folder / "qhaccdef.fdb";
}

}  // namespace demodata
