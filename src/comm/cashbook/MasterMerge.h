#pragma once
// The master steps of a merging cash-book import, before and after the cash
// journals: the account-structure check, the sub-accounts, the cash
// account's opening balances (office data) and the comparison of the cash
// balances of both databases (cash-book data). Each logs its findings and,
// on a database error, its failure text, and raises the error again so that
// the run rolls back.

struct TCashBookImportSession;

// True when both databases share one chart: same branch and department
// switches, every account of the open data present in the received data with
// the same group, use flag and sub-account switch. Every difference is
// logged before the check gives up with item -103; for cash-book data an
// account used here and set unused there is only a warning (101).
bool CheckAccountStructure(TCashBookImportSession& session);

// Inserts the received sub-accounts this data lacks (with their facility
// rows) and updates the names and tax codes of those it has.
void MergeSubAccounts(TCashBookImportSession& session);

// Office data: the received opening balances of the cash account, on the
// rows this data has.
void MergeCashOpening(TCashBookImportSession& session);

// Cash-book data: warning 201 when the cash balance of the open data (with
// the merged journals) differs from the received one.
void CompareCashBalances(TCashBookImportSession& session);
