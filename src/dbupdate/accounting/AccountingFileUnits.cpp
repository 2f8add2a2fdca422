/*
 * Shared machinery for the file units: it reads the company facts from ACCDEF1 and ACCDEF2, names
 * and numbers the qhzupNN.sql files, and builds a script from leading lines, the accepted files
 * and trailing lines. It also runs data fixes inside the company transaction. RunFileUnit first
 * checks that every file exists when the unit requires it. It reads facts only when the unit has a
 * Takes or Leading rule, through AskCompanyFacts and RunCompanyDataFix. It then builds the script
 * with FileUnitScriptFor, which turns each file name into its number for Takes. FileUnitScriptNow
 * builds the same script without running it.
 */
#include "dbupdate/accounting/AccountingFileUnits.h"

#include "dbupdate/runner/IsqlRunner.h"
#include "dbupdate/runner/CompanyConnectionHold.h"
#include "dbupdate/runner/SystemConnection.h"
#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/data/QueryFactory.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Query.h"

#include <memory>
#include <stdexcept>

namespace accupdate {

namespace {

std::int32_t IntegerOrZero(const db::Query& query, const char* name)
{
    const db::Field field = query.FieldByName(name);
    // A NULL column reads as 0, the same as a missing row.
    return field.IsNull() ? 0 : field.AsInteger();
}

// The code of a system account by its name; empty when the data has none.
std::string SystemAccountCode(db::Query& sql, const char* name)
{
    // The statement is shared with the caller and may still be open, so it is closed before new
    // SQL is set.
    sql.Close();
    sql.SetSQL("SELECT KCODE FROM ACCDEF2 WHERE KNAME=:KNAME ORDER BY KCODE");
    sql.ParamByName("KNAME").SetString(name);
    sql.Open();
    // ORDER BY makes the lowest code win when several accounts share the name; no row gives an
    // empty code.
    std::string code = sql.Eof() ? std::string() : sql.FieldByIndex(0).AsString();
    sql.Close();
    return code;
}

}  // namespace

TCompanyFacts ReadCompanyFacts(db::Query& sql)
{
    TCompanyFacts facts;
    sql.Close();
    sql.SetSQL("SELECT DATATYPE,CODETYPE,KAISINO,CONVERT,SITEN,BUMON FROM ACCDEF1 WHERE REC=1");
    sql.Open();
    // With no row 1, every field stays 0, so MedicalChart() is 0 and the general chart lists
    // apply.
    if (!sql.Eof()) {
        facts.DataType = IntegerOrZero(sql, "DATATYPE");
        facts.CodeType = IntegerOrZero(sql, "CODETYPE");
        facts.KaisiNo = IntegerOrZero(sql, "KAISINO");
        facts.Convert = IntegerOrZero(sql, "CONVERT");
        facts.Siten = IntegerOrZero(sql, "SITEN");
        facts.Bumon = IntegerOrZero(sql, "BUMON");
    }
    sql.Close();
    // Each lookup reuses the same statement, closing it before and after.
    facts.ShokuchiCode = SystemAccountCode(sql, "諸口");
    // The owner's accounts exist in an individual's books only.
    if (facts.DataType == 2) {
        facts.JigyonushiKashiCode = SystemAccountCode(sql, "事業主貸");
        facts.JigyonushiKariCode = SystemAccountCode(sql, "事業主借");
        facts.MotoirekinCode = SystemAccountCode(sql, "元入金");
    }
    return facts;
}

std::optional<TCompanyFacts> AskCompanyFacts(const char* unitName)
{
    std::optional<TCompanyFacts> answer;
    // The fix only copies the facts out and changes nothing. Any result other than OK gives
    // nothing, and the error has already been reported inside RunCompanyDataFix.
    if (RunCompanyDataFix(unitName, [&](db::Query&, const TCompanyFacts& facts) { answer = facts; }) != UpdateResultOk)
        return std::nullopt;
    return answer;
}

TUpdateUnitShape FileUnitShape(std::int32_t major, std::int32_t minor1, std::int32_t minor2)
{
    // The minor1 part plays no part here: 3.0.3 and 3.1.0 give false, while 3.0.6 and 4.0.2 give
    // true.
    const bool setNames = major > 3 || minor2 >= 6;
    return {TUpdateTarget::CompanyDatabase, major,           minor1, minor2, setNames,
            TVersionStamp::AccountingData,  TMemoForm::Short};
}

std::vector<std::string> NumberedFiles(int count)
{
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) {
        // The number is written as two digits: n=7 gives "qhzup07.sql" and n=18 gives
        // "qhzup18.sql".
        names.push_back(std::string("qhzup") + static_cast<char>('0' + n / 10 % 10) + static_cast<char>('0' + n % 10) +
                        ".sql");
    }
    return names;
}

int FileNumber(std::string_view name)
{
    constexpr std::string_view head = "qhzup";
    constexpr std::string_view tail = ".sql";
    // Only names exactly 11 characters long can match (5 + 2 + 4).
    if (name.size() != head.size() + 2 + tail.size() || !name.starts_with(head) || !name.ends_with(tail))
        return 0;
    const char tens = name[head.size()];
    const char ones = name[head.size() + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9')
        return 0;
    // "qhzup13.sql" gives 13. "qhzup00.sql" gives 0, the same as a name that does not match.
    return (tens - '0') * 10 + (ones - '0');
}

TUpdateScript FileUnitScript(const TUpdateUnitShape& shape, const std::vector<std::string>& files,
                             const TFileRule& take, const std::vector<std::string>& leading,
                             const std::vector<std::string>& trailing)
{
    TUpdateScript script(shape);
    // The order is fixed: leading lines, then the files in list order, then trailing lines.
    for (const std::string& line : leading)
        script.Add(line);
    for (const std::string& name : files)
        if (!take || take(name))
            script.AddBodyFile(name);
    for (const std::string& line : trailing)
        script.Add(line);
    return script;
}

bool AllFilesPresent(const TUpdateUnitShape& shape, const std::vector<std::string>& files)
{
    // This asks an otherwise empty script of the unit's shape, before any rule, so every listed
    // file is checked.
    return TUpdateScript(shape).BodyFilesExist(files);
}

std::int32_t RunCompanyDataFix(const std::string& location,
                               const std::function<void(db::Query& sql, const TCompanyFacts& facts)>& fix)
{
    TDataModuleLease dataModule;
    // On a failed connect the function returns before CloseCompanyConnection, since nothing was
    // opened.
    if (!OpenCompanyConnection(*DM, SystemDef.HOSTNAME, SystemDef.DataDir))
        return UpdateResultConversionError;  // reported by the connect
    std::int32_t result = UpdateResultOk;
    {
        // The inner scope destroys the statement and the transaction before the connection is
        // closed below.
        std::unique_ptr<db::Query> sql = CreateAccSQL("ACCDAT", false);
        try {
            // A missing statement is raised as an ordinary error, so it takes the std::exception
            // path.
            if (!sql)
                throw std::runtime_error("no company statement");
            db::JoinedTransaction transaction(DM->IBTransactionDAT);
            const TCompanyFacts facts = ReadCompanyFacts(*sql);
            fix(*sql, facts);
            // The statement is closed before the commit.
            sql->Close();
            // A commit that fails raises, and the scope rolls the fix back.
            transaction.Commit();
        } catch (const db::FbError& error) {
            // FbError is caught before std::exception, so database errors go to the database
            // handler under location. Both paths give UpdateResultConversionError.
            HandleIBError(error, location, "");
            result = UpdateResultConversionError;
        } catch (const std::exception& error) {
            ShowErrorMessage(error.what(), "", TMsgDlgType::mtError);
            result = UpdateResultConversionError;
        }
    }
    // The connection is closed on every path after a successful open, whether the fix passed or
    // failed.
    CloseCompanyConnection(*DM, SystemDef.DataDir);
    return result;
}

std::string ProductTitle(std::string_view tail)
{
    return AppInfo.Zaimu.AppTitle + std::string(tail);
}

}  // namespace accupdate

namespace accupdate {

namespace {

bool ChoosesByFacts(const TFileUnit& unit)
{
    // A unit needs the facts when it has either rule.
    return static_cast<bool>(unit.Takes) || static_cast<bool>(unit.Leading);
}

}  // namespace

TUpdateScript FileUnitScriptFor(const TFileUnit& unit, const TCompanyFacts& facts)
{
    const std::vector<std::string> leading = unit.Leading ? unit.Leading(facts) : std::vector<std::string>{};
    // The lambda holds unit and facts by reference, which is enough because FileUnitScript uses it
    // only during this call. A name that does not match the pattern reaches Takes as number 0.
    const TFileRule take = [&](std::string_view name) { return !unit.Takes || unit.Takes(facts, FileNumber(name)); };
    return FileUnitScript(unit.Shape, unit.Files, take, leading);
}

TUpdateScript FileUnitScriptNow(const TFileUnit& unit, const char* unitName)
{
    // A unit without rules gets default facts, and the database is not opened.
    if (!ChoosesByFacts(unit))
        return FileUnitScriptFor(unit, TCompanyFacts{});
    const std::optional<TCompanyFacts> facts = AskCompanyFacts(unitName);
    if (!facts)
        throw TUpdateScriptError(std::string("update script: the data set's kind cannot be read for ") + unitName);
    return FileUnitScriptFor(unit, *facts);
}

std::int32_t RunFileUnit(const TFileUnit& unit, const char* unitName)
{
    // Only Fail units check their files, and they do so before any facts are read. Skip units
    // never make this test.
    if (unit.MissingFile == TMissingBodyFile::Fail && !AllFilesPresent(unit.Shape, unit.Files))
        return UpdateResultFileMissing;
    TCompanyFacts facts;
    if (ChoosesByFacts(unit)) {
        const std::optional<TCompanyFacts> read = AskCompanyFacts(unitName);
        if (!read)
            return UpdateResultConversionError;
        facts = *read;
    }
    // The facts stay default-constructed when the unit has no rules.
    return FileUnitScriptFor(unit, facts).Run();
}

void DescribeFileUnit(const TFileUnit& unit, TDbUpdateFunc updateFunc, TDbUpdateListRec& rec)
{
    DescribeUnit(rec, unit.Shape, std::move(updateFunc), 1, unit.Title, unit.Description);
}

}  // namespace accupdate
