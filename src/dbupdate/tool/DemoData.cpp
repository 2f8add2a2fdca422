/*
 * These functions give built databases the operator, company name, data areas and data-list rows
 * of a working installation. Each opens a Session on the system or company database file in a
 * folder, runs parameterized SQL, and commits before returning; any exception leaves the commit
 * unreached. ReadCompanyFacts reads a company database into CompanyFacts, which RegisterData
 * writes as one DATALIST row, and RowInUse can check that row number first. FolderText gives paths
 * one written form for both LayOutDataAreas and RegisterData.
 */
#include "DemoData.h"

#include "DemoSession.h"

#include "platform/db/FbError.h"

#include <ibase.h>

#include <stdexcept>

namespace fs = std::filesystem;

namespace demodata {
namespace {

// The group that AddOperator, RowInUse and RegisterData read or write; LayOutDataAreas passes no
// group to the procedure.
constexpr std::int32_t GroupId = 10000;

// A folder as the data list stores it: absolute, without "." or "..", and
// without a closing "/" (the list's own numbered folders are appended
// after one).
std::string FolderText(const fs::path& folder)
{
    // Example: "/d/sys/" normalizes to "/d/sys/", whose filename is empty, so its parent "/d/sys"
    // is kept; "/" equals its root path and stays "/".
    fs::path normal = fs::absolute(folder).lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal.string();
}

}  // namespace

void AddOperator(const fs::path& sysFolder, const Login& login, std::int32_t code, const std::string& name,
                 const std::string& password, std::int32_t jobLevel)
{
    Session session(SystemFile(sysFolder), login);
    // MATCHING (GROUPID, OPCODE) lets a rerun with the same code overwrite name, level and
    // password rather than fail on a duplicate key.
    db::Query q = session.Query(
        "UPDATE OR INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD)"
        " VALUES (:GROUPID, :OPCODE, :OPNAME, :JOBLEVEL, :PASWORD) MATCHING (GROUPID, OPCODE)");
    q.ParamByName("GROUPID").SetInteger(GroupId);
    q.ParamByName("OPCODE").SetInteger(code);
    q.ParamByName("OPNAME").SetString(name);
    q.ParamByName("JOBLEVEL").SetInteger(jobLevel);
    q.ParamByName("PASWORD").SetString(password);
    q.ExecSQL();
    session.Commit();
}

void SetCompanyName(const fs::path& dataFolder, const Login& login, const std::string& name)
{
    Session session(CompanyFile(dataFolder), login);
    // With no WHERE clause, every ACCDEF1 row gets the name.
    db::Query q = session.Query("UPDATE ACCDEF1 SET SHOUGOU = :SHOUGOU, ENTTEXT = :ENTTEXT");
    q.ParamByName("SHOUGOU").SetString(name);
    q.ParamByName("ENTTEXT").SetString(name);
    q.ExecSQL();
    session.Commit();
}

std::int32_t LayOutDataAreas(const fs::path& sysFolder, const Login& login, std::int32_t count)
{
    Session session(SystemFile(sysFolder), login);
    db::Query q = session.Query("SELECT REC FROM SP_DATALIST_INSERT(0, :PATH, :MAXCNT)");
    q.ParamByName("PATH").SetString(FolderText(sysFolder));
    q.ParamByName("MAXCNT").SetInteger(count);
    // The procedure returns one REC per row it makes, so counting fetched rows is how the answer
    // is found; it is 0 when nothing was added.
    std::int32_t made = 0;
    for (q.Open(); !q.Eof(); q.Next())
        ++made;
    q.Close();
    session.Commit();
    return made;
}

CompanyFacts ReadCompanyFacts(const fs::path& dataFolder, const Login& login)
{
    Session company(CompanyFile(dataFolder), login);
    db::Query q = company.Query(
        "SELECT A.SHOUGOU, A.SCODE1, A.DATATYPE, A.CODETYPE, A.NENDO, CAST(A.KISHU AS VARCHAR(10)) AS KISHU,"
        " CAST(A.KIMATU AS VARCHAR(10)) AS KIMATU, V.MAJOR, V.MINOR1, V.MINOR2"
        " FROM ACCDEF1 A CROSS JOIN ACCVERSION V WHERE V.REC = 1");
    // Completed below with " table)" or " row)", giving which part is missing.
    const std::string notCompanyData =
        CompanyFile(dataFolder).string() + ": not company data (no ACCDEF1 or ACCVERSION";
    try {
        q.Open();
    } catch (const db::FbError& error) {
        // Another database under the company's name (a system database
        // copied there, say).
        if (error.HasCode(isc_dsql_relation_err))
            throw std::runtime_error(notCompanyData + " table)");
        throw;
    }
    // The cross join yields no row when ACCDEF1 is empty or ACCVERSION lacks REC 1.
    if (q.Eof())
        throw std::runtime_error(notCompanyData + " row)");
    CompanyFacts c;
    c.name = q.FieldByName("SHOUGOU").AsString();
    c.code = q.FieldByName("SCODE1").AsString();
    c.dataType = q.FieldByName("DATATYPE").AsInteger();
    c.codeType = q.FieldByName("CODETYPE").AsInteger();
    c.nendo = q.FieldByName("NENDO").AsInteger();
    // KISHU and KIMATU come back as text through the CAST in the query, and RegisterData passes
    // them on as strings.
    c.kishu = q.FieldByName("KISHU").AsString();
    c.kimatu = q.FieldByName("KIMATU").AsString();
    c.major = q.FieldByName("MAJOR").AsInteger();
    c.minor1 = q.FieldByName("MINOR1").AsInteger();
    c.minor2 = q.FieldByName("MINOR2").AsInteger();
    return c;
}

std::optional<std::string> RowInUse(const fs::path& sysFolder, const Login& login, std::int32_t rec,
                                    const fs::path& dataFolder)
{
    Session system(SystemFile(sysFolder), login);
    // COALESCE turns null columns into '' or 0, so a null and a blank column pass the emptiness
    // tests below alike.
    db::Query q = system.Query(
        "SELECT COALESCE(ENTTEXT, '') AS ENTTEXT, COALESCE(SHOUGOU, '') AS SHOUGOU, COALESCE(PASNAME, '') AS PASNAME,"
        " COALESCE(NETDRIVE, 0) AS NETDRIVE, COALESCE(KYOYULOCK, 0) AS KYOYULOCK FROM DATALIST"
        " WHERE REC = :REC AND GROUPID = :GROUPID");
    q.ParamByName("REC").SetInteger(rec);
    q.ParamByName("GROUPID").SetInteger(GroupId);
    q.Open();
    if (q.Eof())
        return std::nullopt;
    const std::string name = q.FieldByName("ENTTEXT").AsString();
    const std::string company = q.FieldByName("SHOUGOU").AsString();
    const std::string folder = q.FieldByName("PASNAME").AsString();
    const bool share = q.FieldByName("NETDRIVE").AsInteger() != 0 || q.FieldByName("KYOYULOCK").AsInteger() != 0;
    q.Close();
    // The row already naming dataFolder is no conflict, so registering the same data again is
    // allowed; the comparison is lexical only, with no filesystem lookup.
    if (!folder.empty() && fs::path(folder).lexically_normal() == dataFolder.lexically_normal())
        return std::nullopt;
    // The error_code overload makes an unreadable folder count as holding no data instead of
    // throwing.
    std::error_code ec;
    const bool holdsData = !folder.empty() && fs::exists(CompanyFile(folder), ec);
    if (name.empty() && company.empty() && !share && !holdsData)
        return std::nullopt;
    // Example: a share row with blank ENTTEXT, SHOUGOU "Acme" and folder "/d/0003" gives "the
    // share area Acme (/d/0003)".
    std::string what = share ? "the share area " : "the data ";
    what += name.empty() ? company : name;
    return what + " (" + folder + ")";
}

void RegisterData(const fs::path& sysFolder, const fs::path& dataFolder, const Login& login, std::int32_t rec,
                  const CompanyFacts& c, const std::string& versionText)
{
    Session system(SystemFile(sysFolder), login);
    db::Query q = system.Query(
        "UPDATE OR INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME, NETDRIVE, DATATYPE, CODETYPE,"
        " NENDO, KISHU, KIMATU, DATACODE, VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT) VALUES (:REC, :GROUPID,"
        " :ENTTEXT, :SHOUGOU, :PASNAME, 0, :DATATYPE, :CODETYPE, :NENDO, :KISHU, :KIMATU, :DATACODE, :MAJOR, :MINOR1,"
        " :MINOR2, :VERTEXT) MATCHING (REC)");
    q.ParamByName("REC").SetInteger(rec);
    q.ParamByName("GROUPID").SetInteger(GroupId);
    // Both name columns get the company's SHOUGOU.
    q.ParamByName("ENTTEXT").SetString(c.name);
    q.ParamByName("SHOUGOU").SetString(c.name);
    // Written in the same form as the folders LayOutDataAreas stores.
    q.ParamByName("PASNAME").SetString(FolderText(dataFolder));
    q.ParamByName("DATATYPE").SetInteger(c.dataType);
    q.ParamByName("CODETYPE").SetInteger(c.codeType);
    q.ParamByName("NENDO").SetInteger(c.nendo);
    q.ParamByName("KISHU").SetString(c.kishu);
    q.ParamByName("KIMATU").SetString(c.kimatu);
    q.ParamByName("MAJOR").SetInteger(c.major);
    q.ParamByName("MINOR1").SetInteger(c.minor1);
    q.ParamByName("MINOR2").SetInteger(c.minor2);
    // The list keeps ten characters of the company's code.
    q.ParamByName("DATACODE").SetString(c.code.substr(0, 10));
    q.ParamByName("VERTEXT").SetString(versionText);
    q.ExecSQL();
    system.Commit();
}

}  // namespace demodata
