#pragma once
// The refusals of the journal writer's checks. Each has two wordings: one
// for an entry typed by hand (mode 0), one for an entry taken from imported
// data (mode 1), where the user cannot correct the field on the spot.

#include <cstdint>
#include <string>

enum class TSiwakeMessageId {
    Period,                    // 1
    Audited,                   // 2
    AuditedDate,               // 3
    CostCode,                  // 4
    Facility,                  // 5
    DebitAccount,              // 11
    DebitSubAccountRequired,   // 11
    DebitDepartment,           // 11
    DebitTaxCode,              // 12
    CreditAccount,             // 21
    CreditSubAccountRequired,  // 21
    CreditDepartment,          // 21
    CreditTaxCode,             // 22
    AmountMissing,             // 31
    AmountNegative,            // 31
    AmountTooLarge,            // 31
    Approved,                  // 40
    RateMismatch,              // 41
    DebitSubAccount,           // kept in the table, used by no check
    CreditSubAccount,          // kept in the table, used by no check
};

// The wording of the refusal in the message mode (0 or 1; any other value
// counts as 1).
std::string SiwakeMessage(TSiwakeMessageId id, std::uint8_t mode);
