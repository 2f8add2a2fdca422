#pragma once
// The accounts of one facility as the journal writer keeps them: one row
// per balance key (account, sub-account, department) of KAMOKU_SZ with the
// names and settings of its masters, and the account an account search
// found last.

#include "calctables/BalanceRows.h"

#include <cstdint>
#include <string>

// One row of a facility's account table. The two flags are set on the first
// row of each account: whether some row of the account has a sub-account,
// whether some row has a department.
struct TKamokuRec {
    TKMKREC Kamoku;  // TAISHAKU holds DAC, BSPL holds BPFLG
    THOJREC Hojo;
    TBUMREC Bumon;
    std::uint8_t HasSubAccounts = 0;
    std::uint8_t HasDepartments = 0;
};

// The account found by the last account search: the facility, then the
// same three parts as a table row. The searched codes (SCODE, Bumon.BCODE,
// Hojo.HCODE, Kamoku.USERCODE) stay even when nothing was found.
struct TFoundKamoku {
    std::string SCODE;
    std::string SNAME;
    TKMKREC Kamoku;  // TAISHAKU holds DAC, BSPL holds BPFLG
    THOJREC Hojo;
    TBUMREC Bumon;
};
