#pragma once
// What the database tool adds to built databases to make a working
// installation: an operator who can log on, the company's name, a year of
// journal entries, and the company's row in the data list. Each opens the
// database on the embedded engine as the given user and commits its work
// in one transaction; a database error propagates as db::FbError.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace demodata {

struct Login {
    std::string user;
    std::string password;
};

// Adds the operator to group 10000 of the system database in the folder, or
// replaces the one of that code.
void AddOperator(const std::filesystem::path& sysFolder, const Login& login, std::int32_t code, const std::string& name,
                 const std::string& password, std::int32_t jobLevel);

// Sets the company name (ACCDEF1 SHOUGOU and ENTTEXT) of the company
// database in the folder.
void SetCompanyName(const std::filesystem::path& dataFolder, const Login& login, const std::string& name);

// Posts a year of a small business's books into the company database
// (fiscal year from ACCDEF1 KISHU), through the journal table and its
// posting triggers, after any entries already there: opening balances that
// balance; entriesPerMonth sales on credit a month, with consumption tax at
// the rates the data's version knows, collected the next month into two
// bank accounts; purchases on credit paid the next month; salaries, rent,
// utilities and supplies; an accrual at the first quarter's settlement and
// the depreciation at the annual settlement. Customers, suppliers and the
// bank accounts are sub-accounts; a corporation's costs and sales fall on
// two departments. A medical corporation's year is a clinic's, on two
// facilities: outpatient and inpatient revenue (without consumption tax)
// owed by two insurers as medical receivables, medicines, the salaries of
// doctors and nurses, rent and depreciation as facility costs, utilities
// and supplies as expenses, in accounts of the medical chart's groups.
// Registers what it uses (accounts of the clinic, sub-accounts,
// departments or facilities, balance rows). The amounts follow a fixed pattern, so two runs on equal databases
// give equal data. Answers the journal rows posted.
std::int32_t PostJournalYear(const std::filesystem::path& dataFolder, const Login& login, std::int32_t entriesPerMonth);

// Lays out the fixed data areas of the data list (DATALIST rows up to
// count) as the installation has them: blank rows whose folder is
// sysFolder/nnnn, made by the system database's own SP_DATALIST_INSERT,
// which continues after the highest row there is; so a new list gets them
// before any data is registered. Rows that exist stay as they are.
// Answers the rows made.
std::int32_t LayOutDataAreas(const std::filesystem::path& sysFolder, const Login& login, std::int32_t count);

// What the data list keeps of a company database: its names, code, data
// and code type, year, fiscal dates and version.
struct CompanyFacts {
    std::string name, kishu, kimatu, code;
    std::int32_t dataType = 0, codeType = 0, nendo = 0, major = 0, minor1 = 0, minor2 = 0;
};

// Reads them from the company database in dataFolder (ACCDEF1 and the
// version row ACCVERSION 1); throws when the database lacks either.
CompanyFacts ReadCompanyFacts(const std::filesystem::path& dataFolder, const Login& login);

// What the data-list row rec (group 10000) holds when it stands for data
// other than the data in dataFolder: a company's name, or a share area
// (taken or not), or books in its folder, with the folder; nothing for a
// missing or blank row or
// the row of dataFolder itself.
std::optional<std::string> RowInUse(const std::filesystem::path& sysFolder, const Login& login, std::int32_t rec,
                                    const std::filesystem::path& dataFolder);

// Writes the data-list row rec (DATALIST, group 10000) of the company data
// in dataFolder into the system database in sysFolder, as the program's own
// refresh of the row fills it: the facts read from the company database,
// its path the folder, and as version text versionText, the label the
// installation's product editions give the data's version. An existing row
// rec is replaced.
void RegisterData(const std::filesystem::path& sysFolder, const std::filesystem::path& dataFolder, const Login& login,
                  std::int32_t rec, const CompanyFacts& company, const std::string& versionText);

}  // namespace demodata
