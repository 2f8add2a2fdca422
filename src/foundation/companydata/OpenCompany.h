#pragma once
// TOpenCompany: what the balance engine and the export know of the open
// company data, taken once when the data has been opened (from the data's
// accounting information, the program's settings and the corporate
// overview) and handed down from there as one value. Code below the screens
// reads this value and never the program's records of the open data, so
// that its result depends on what it was given alone.
//
// TCompanyBooks pairs the value with the company database's connection: the
// two things every load of the open data needs. The connection is borrowed;
// each piece of work opens its own unit on it (platform/db/WorkUnits.h).

#include "platform/DateTime.h"

#include <array>
#include <cstdint>
#include <string>

namespace db {
class Database;
}

struct TACCINF;
struct TSystemDef;

// The kind of company the data keeps books for (the data type's numbers).
enum class TDataKind : std::int32_t {
    Unknown = 0,
    Corporation = 1,
    Individual = 2,
    MedicalCorporation = 3,
};

// The code system of the chart, the code type's numbers: an individual's
// books follow one of four, the other kinds of company the first.
enum class TCodeKind : std::int32_t {
    Unknown = 0,
    General = 1,
    RealEstate = 2,
    Clinic = 3,
    Agriculture = 4,
};

struct TOpenCompany {
    TDataKind DATATYPE = TDataKind::Unknown;
    // The code system of the chart (passed on to the regrouping of an
    // individual's accounts as it is stored).
    TCodeKind CODETYPE = TCodeKind::Unknown;
    // The medical-corporation chart keeps the books (a medical corporation
    // with the first code system); otherwise the general chart.
    bool MedicalChart = false;
    // The month number (1-16) the data starts with.
    std::int32_t KAISINO = 0;
    // The data keeps department books (BUMON 2).
    bool DepartmentBooks = false;
    // Cost accounting is in use (GENKA_USE other than 0).
    bool CostAccounting = false;

    // The fiscal year: its first and last day, the closing day (1-28, 99
    // month end), the first days of the two earlier years as stored (0 when
    // not stored) and of the three years as the data keeps them ([0] this
    // year, [1] the previous one, [2] the year before), and the tax mode of
    // each of those years.
    TDateTime KISHU = 0;
    TDateTime KIMATU = 0;
    std::int32_t SIME = 99;
    TDateTime zKISHU = 0;
    TDateTime zzKISHU = 0;
    std::array<TDateTime, 3> YearStarts{};
    std::array<std::int32_t, 3> YearTaxModes{};

    // KCODE of the system accounts, slots 0-11 as the data lists them, and
    // of the three note accounts (corporations only).
    std::array<std::string, 12> SystemCodes;
    std::array<std::string, 3> NoteAccountCodes;

    // The names of the cost-accounting totals and of the total groups
    // "5880", "5580", "5680", "5780", "5790" and "5688".
    std::string GENKA_HWORD3;
    std::string GENKA_HWORD4;
    std::string GENKA_HWORD5;
    std::string GENKA_HWORD6;
    std::array<std::string, 5> TotalNames;
    std::string TotalName5688;

    // The program's settings the calculations follow: amounts shown as
    // positive figures, notes offset in the settlement statements.
    bool KingakuPlus = false;
    bool SettlementBillOffset = false;

    // The corporate overview (medical-corporation chart only): a foundation,
    // a social or a specified medical corporation; a corporation with a fund.
    bool FoundationKind = false;
    bool HasFund = false;
};

struct TCompanyBooks {
    db::Database& Data;
    const TOpenCompany& Company;
};

// The open company as the records of the open data and the program's
// settings give it; the corporate overview stays unset.
TOpenCompany OpenCompanyOf(const TACCINF& info, const TSystemDef& system);

// The same for the data the data module has open: for the
// medical-corporation chart the corporate overview is read from the
// company database as well (its settings rows are made with their defaults
// where missing, as every reader of them does); the general chart never
// reads it. Database errors pass on.
TOpenCompany OpenCompanyOfOpenData(const TACCINF& info, const TSystemDef& system);
