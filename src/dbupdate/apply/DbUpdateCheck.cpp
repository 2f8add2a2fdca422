/*
 * Works out which entries of the system or accounting update list a database still needs.
 * CheckUpdate clears every result field and takes the target version from the list's last entry.
 * It then reads the current version from the given text (SetDbVersionText) or from the database
 * (SetDbVersion). From these it derives VersionState, the pending index range and the sum of the
 * backup flags over that range. SetDbVersion first puts back units an interrupted run left and,
 * for company data, tries the posting mend, so the version it reads matches the data.
 */
#include "dbupdate/apply/DbUpdateCheck.h"

#include "dbupdate/runner/UnitRollback.h"

#include "dbupdate/accounting/AccountingUpdates.h"
#include "dbupdate/accounting/JournalPostingMend.h"
#include "dbupdate/system/SystemUpdates.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "platform/db/JoinedTransaction.h"

#include <charconv>
#include <tuple>
#include <vector>

namespace {

constexpr const char* VersionReadFailed = "データベースバージョンの取得に失敗しました。";

// Only a wholly numeric text counts: "12" gives 12, while "12a" and "" give 0.
std::int32_t NumberOrZero(const std::string& text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

TVersionNumbers VersionOf(const TDbUpdateListRec& rec)
{
    return {rec.Major, rec.Minor1, rec.Minor2};
}

}  // namespace

// std::tie compares left to right, so 1.2.10 against 1.3.0 gives -1 because minor1 decides before
// minor2 is looked at.
int CompareVersions(const TVersionNumbers& a, const TVersionNumbers& b)
{
    const auto left = std::tie(a.MAJOR, a.MINOR1, a.MINOR2);
    const auto right = std::tie(b.MAJOR, b.MINOR1, b.MINOR2);
    return left < right ? -1 : (right < left ? 1 : 0);
}

TDbUpdateCheck::TDbUpdateCheck() : SystemList(GetSystemUpdateList()), DataList(GetAccountingUpdateList()) {}

void TDbUpdateCheck::CheckUpdate(std::uint8_t kind, const std::string& versionText)
{
    Kind = kind;
    Pending = false;
    Succeeded = false;
    VersionState = 0;
    FirstPending = -1;
    LastPending = -1;
    TargetVersion = {};
    BackupCount = 0;

    const TArrayDbUpdateListRec& list = CurrentList();
    // An empty list leaves the target at 0.0.0.
    if (!list.empty())
        TargetVersion = VersionOf(list.back());
    if (!versionText.empty())
        SetDbVersionText(versionText);
    else
        SetDbVersion();

    // Against a target of 15.0.0, the current version 15.0.3 gives 2, 15.1.0 leaves 0, and 14.9.9
    // gives 1.
    if (Kind == 0) {
        VersionState = 1;
    } else if (TargetVersion.MAJOR > CurrentVersion.MAJOR) {
        VersionState = 1;
    } else if (TargetVersion.MAJOR == CurrentVersion.MAJOR && CurrentVersion.MINOR1 <= TargetVersion.MINOR1) {
        VersionState =
            CurrentVersion.MINOR1 == TargetVersion.MINOR1 && CurrentVersion.MINOR2 > TargetVersion.MINOR2 ? 2 : 1;
    }

    // The first entry above the current version starts the range, and every entry after it up to
    // the list's end counts as pending.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (CompareVersions(VersionOf(list[i]), CurrentVersion) > 0) {
            Pending = true;
            FirstPending = static_cast<std::int32_t>(i);
            LastPending = static_cast<std::int32_t>(list.size()) - 1;
            break;
        }
    }
    // ExecUpdate takes a backup only when this sum is above zero.
    for (std::int32_t i = FirstPending; Pending && i <= LastPending; ++i)
        BackupCount += list[static_cast<std::size_t>(i)].BackupFlag;
}

void TDbUpdateCheck::SetDbVersion()
{
    // Cleared first so that a failed read leaves 0.0.0 and every entry counts as pending.
    CurrentVersion = {};
    // The version of a database that an interrupted run left half updated
    // is not the version of its data: it goes back first.
    RecoverInterruptedUnits(Kind == 0 ? TUpdateTarget::SystemDatabase : TUpdateTarget::CompanyDatabase);
    if (Kind == 1) {
        // Data of the newest version that still lacks the newest posting
        // triggers gets them here: no pending update would bring them.
        try {
            accupdate::MendJournalPosting();
        } catch (const std::exception&) {
            // Data that cannot be read is reported by the version read.
        }
    }
    db::Database& database = Kind == 0 ? DM->IBDatabaseDEF : DM->IBDatabaseDAT;
    db::Transaction& transaction = Kind == 0 ? DM->IBTransactionDEF : DM->IBTransactionDAT;
    try {
        db::JoinedTransaction joined(transaction);
        db::Query query(database, transaction,
                        std::string("SELECT MAJOR,MINOR1 AS MINOR,MINOR2 AS REV FROM ") +
                            (Kind == 0 ? "VERSION" : "ACCVERSION") + "\nORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC");
        query.Open();
        if (!query.Eof())
            CurrentVersion = {query.FieldByName("MAJOR").AsInteger(), query.FieldByName("MINOR").AsInteger(),
                              query.FieldByName("REV").AsInteger()};
        query.Close();
        joined.Commit();
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDbUpdateBox.SetDbVersion", VersionReadFailed);
    } catch (const std::exception&) {
        ShowErrorMessage(VersionReadFailed, "", TMsgDlgType::mtError);
    }
}

void TDbUpdateCheck::SetDbVersionText(const std::string& text)
{
    CurrentVersion = {};
    // Splits at every dot, so "1.2" has two parts and gives 0.0.0, and "1..3" gives 1.0.3.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() != 3)
        return;
    CurrentVersion = {NumberOrZero(parts[0]), NumberOrZero(parts[1]), NumberOrZero(parts[2])};
}
