#include "DemoSession.h"

#include "platform/db/FbError.h"

#include <ibase.h>

#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace demodata {
namespace {

// What the engine's refusal to open the file means to whoever named the
// folder; empty when it is none of the tool's own cases.
std::string AttachFault(const fs::path& file, const db::FbError& error)
{
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return folder.string() + ": no such folder";
    if (!fs::is_directory(folder, ec))
        return folder.string() + ": not a folder";
    if (!fs::exists(file, ec))
        return folder.string() + ": no " + file.filename().string() + " in this folder";
    // A file shorter than the smallest page the engine writes cannot even
    // hold a database's header, and the engine says no more than that it
    // could not read it.
    constexpr std::uintmax_t SmallestPage = 1024;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (error.HasCode(isc_bad_db_format) || (!ec && size < SmallestPage && error.HasCode(isc_io_error)))
        return file.string() + ": not a Firebird database";
    return {};
}

}  // namespace

Session::Session(const fs::path& file, const Login& login) : transaction_(database_)
{
    try {
        database_.Attach(file.string(), login.user, login.password);
    } catch (const db::FbError& error) {
        if (const std::string fault = AttachFault(file, error); !fault.empty())
            throw std::runtime_error(fault);
        throw;
    }
    transaction_.Start();
}

}  // namespace demodata
