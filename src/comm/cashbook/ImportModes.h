#pragma once
// The two settings of a cash-book import. The values are the numbers the
// import window's callers have always handed over for them, so a number
// read at the boundary becomes one of these and code below compares names.

#include <cstdint>

// Whose data comes in.
enum class TImportKind : std::uint8_t {
    CashBookData = 0,  // a client's cash-book data, merged into the office's books
    OfficeData = 1,    // the accounting office's data, on the cash-book side
};

// What becomes of it.
enum class TMergeMode : std::uint8_t {
    Replace = 0,  // the received database replaces the open company data
    Merge = 1,    // merged into the open company data
};
