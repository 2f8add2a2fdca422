#pragma once
// The open company data and its operator as the cash-book import and the
// journal marking take them: handed in by the window that runs them, read
// once before the run, so that every step of a run sees the same company.

#include <cstdint>
#include <string>

struct TCashBookImportFacts final {
    // The company data's connection.
    std::string Host;
    std::string DataFolder;
    std::string User;
    std::string Password;
    // Its accounting information.
    std::string CompanyName;    // SHOUGOU, for the dictionary file's header
    std::int32_t DataType = 0;  // DATATYPE
    std::int32_t CodeType = 0;  // CODETYPE
    std::int32_t Siten = 0;     // SITEN: head and branch offices managed
    std::int32_t Bumon = 0;     // BUMON: departments managed
    std::int32_t TaxDefuh = 0;  // TAXDEFUH: 0 tax included, 1 tax excluded
    std::string CashAccount;    // the cash account's KCODE
    // The operator.
    std::int32_t OperatorCode = 0;
    std::string FacilityCode;  // the operator's facility, blank for none
    // The temp folder that journals a data file set aside on this computer.
    std::string TempFolder;
};
