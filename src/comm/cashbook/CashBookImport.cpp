/*
 * Runs one import of received cash-book or office data into the company database and records each
 * outcome in log_. Run refuses while the data is in use elsewhere, attaches the received database,
 * settles leftover distributed transactions and connects the company data before calling Sequence.
 * Afterwards it releases both databases, and in Replace mode with a positive result it swaps the
 * company data file for the received one. Sequence joins a transaction on each side into one
 * distributed transaction and runs the steps, each only while log_.Result() is not negative. Every
 * path out of Run after the start ends in EndOfRun, which connects the company data again.
 */
#include "comm/cashbook/CashBookImport.h"

#include "comm/cashbook/CashJournalMerge.h"
#include "comm/cashbook/ImportSession.h"
#include "comm/cashbook/MasterMerge.h"
#include "foundation/data/LimboNotice.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/VersionUtils.h"
#include "platform/db/DistributedTransaction.h"
#include "platform/db/LimboRecovery.h"

#include <exception>
#include <filesystem>

namespace {

constexpr const char* ProcessName = "CashBookLoader";

}  // namespace

void TCashBookImport::SetReceiveDatabase(const std::string& path)
{
    receivePath_ = path;
    std::error_code ec;
    // The error_code form gives false instead of throwing when the path is missing or unreadable;
    // Run checks the flag before attaching.
    receiveNamed_ = std::filesystem::is_regular_file(path, ec);
}

void TCashBookImport::Add(std::uint8_t kind, std::int32_t code, const std::string& message)
{
    // Every entry carries ProcessName as its source.
    log_.Add({ProcessName, kind, code, message});
}

void TCashBookImport::Step(const std::string& label)
{
    // OnStep is optional; without it the progress labels are dropped.
    if (OnStep)
        OnStep(label);
}

void TCashBookImport::Run()
{
    // Reset first, so a value from an earlier run never stands for this one.
    connectedAtEnd_ = false;
    // Checked before anything is attached, so a refusal touches neither database.
    if (company_.InUseElsewhere(Facts.Host, Facts.DataFolder)) {
        Add(SyoriKindError, -100,
            "現在、他のユーザーがデータを使用中です。他のユーザーがデータを使用している間は現金出納帳の取り込みは行えません。");
        EndOfRun();
        return;
    }
    try {
        if (!receiveNamed_)
            throw std::runtime_error("no received database");
        received_.Attach(receivePath_, Facts.User, Facts.Password);
        // An import killed during its commit may have left the received
        // data's side in limbo; what cannot be decided stops the import
        // before it meets those rows.
        const std::string stuck =
            UndecidedLimboText(db::ResolveLimboTransactions(received_, Facts.User, Facts.Password));
        // Non-empty text means some transactions could not be decided; the received database is
        // released and the import ends.
        if (!stuck.empty()) {
            Add(SyoriKindError, -100, stuck);
            received_.Detach();
            EndOfRun();
            return;
        }
        if (!company_.Connect(Facts.Host, Facts.DataFolder))
            throw std::runtime_error("no company database");
    } catch (const std::exception&) {
        // Any failure in attaching, resolving or connecting logs the same connection error.
        Add(SyoriKindError, -100, "会計データの接続に失敗しました。");
        received_.Detach();
        EndOfRun();
        return;
    }
    Sequence();
    // Both databases are released before ReplaceDataFile works on their files.
    received_.Detach();
    company_.Disconnect(Facts.DataFolder);
    if (log_.Result() > 0 && MergeMode == TMergeMode::Replace)
        ReplaceDataFile();
    EndOfRun();
}

void TCashBookImport::Sequence()
{
    // Cleared so that log_.Result() reflects this run only.
    log_.Clear();
    Step("準備中です…");
    // Cash-book data in Replace mode needs no database step here; the replacement itself happens
    // in ReplaceDataFile once Run has released the databases.
    if (ImportKind == TImportKind::CashBookData && MergeMode == TMergeMode::Replace)
        return;

    db::Database& data = company_.Database();
    db::Transaction company(data);
    db::Transaction received(received_);
    TSitenList facilities;
    TSiwakeWrite writer;
    TCashBookImportSession session{
        data, company, received_,  received, ImportKind, MergeMode, 0,
        0,    0,       facilities, writer,   log_,       Facts,     [this](const std::string& label) { Step(label); }};
    // Commits or rolls back only the company transaction, after showing the matching label.
    auto end = [&](bool commit) {
        Step(commit ? "データ確定中です…" : "データ廃棄中です…");
        if (commit)
            company.Commit();
        else
            company.RollbackQuietly();
    };
    try {
        // Joins both transactions before any step reads or writes through session.
        db::StartDistributed(company, received);
        facilities.SetSitenTransaction(company);
        facilities.Kinds = SitenKindFacilities;
        facilities.RefreshSitenList(-1);

        session.ReadReceivedVersion();
        const TVersionNumbers& minimum = ReceiveMinVersion.Numbers;
        const std::string minimumText = VersionToText(minimum.MAJOR, minimum.MINOR1, minimum.MINOR2);
        // Only merging requires the minimum version; depending on ImportKind, the message names
        // who must update the program.
        if (MergeMode == TMergeMode::Merge && !VersionAtLeast(session.ReceivedVersionText(), minimumText))
            Add(SyoriKindError, -100,
                "受信したデータバージョンがVer" + minimumText + "に達していません。" +
                    (ImportKind == TImportKind::CashBookData
                         ? "顧問先へ「Ledrix現金出納帳」のプログラム更新を行うように連絡して下さい。"
                         : "送信元へ「Ledrix財務」のプログラム更新を行うように連絡して下さい。"));

        if (MergeMode == TMergeMode::Replace) {
            if (log_.Result() >= 0)
                Step("現金仕訳の整合中です…");
            if (log_.Result() >= 0) {
                Step("摘要／取引先辞書の移行中です…");
                CarryDictionaryStep(session, WorkFolder);
            }
            if (log_.Result() >= 0) {
                Step("データリスト名称の移行中です…");
                CarryDataListName(session);
            }
        } else {
            if (log_.Result() >= 0) {
                Step("科目体系の整合チェック中です…");
                // A failed structure check rolls back and returns without the general stop
                // message.
                if (!CheckAccountStructure(session)) {
                    end(false);
                    return;
                }
            }
            if (log_.Result() >= 0) {
                Step("補助科目の移行中です…");
                MergeSubAccounts(session);
            }
            if (log_.Result() >= 0 && ImportKind == TImportKind::OfficeData) {
                Step("開始残高の移行中です…");
                MergeCashOpening(session);
            }
            if (log_.Result() >= 0) {
                Step("現金仕訳の移行中です…");
                MergeCashJournals(session);
            }
            if (log_.Result() >= 0 && ImportKind == TImportKind::CashBookData) {
                Step("現金残高の比較中です…");
                CompareCashBalances(session);
            }
        }

        // Any step that drove the result below 0 ends in a rollback and a stop message.
        if (log_.Result() < 0) {
            end(false);
            Add(SyoriKindError, -100, "取り込み処理を中止しました。");
            return;
        }
        Step("データ整合中です…");
        if (MergeMode == TMergeMode::Replace)
            FinishReplacement(session);
        end(true);
        std::string done = "取り込み処理が成功しました。";
        // Code 101 logged by any step adds a note about the next send to the success message.
        if (log_.HasCode(101))
            done += " （次回の送信時は、マスター送信を行って下さい。）";
        Add(SyoriKindInformation, 1, done);
    } catch (const std::exception&) {
        // The step that failed has logged why.
        company.RollbackQuietly();
    }
}

void TCashBookImport::ReplaceDataFile()
{
    const std::string companyPath = Facts.DataFolder + "/" + DataDbFileName;
    const TDataFileReplacement outcome = ReplaceCompanyDataFile(companyPath, receivePath_, FileOperations);
    if (outcome.Replaced)
        return;
    Add(SyoriKindError, -100, "受信データの移行処理後のコピーに失敗しました。");
    // KeptOriginal names where the original file was left when the replacement failed part way;
    // the user is told to move it back to companyPath.
    if (!outcome.KeptOriginal.empty())
        Add(SyoriKindError, -100,
            "元の会計データは「" + outcome.KeptOriginal + "」に残っています。このファイルを「" + companyPath +
                "」に戻して下さい。");
}

// The company data is connected again whatever happened; a connection that
// cannot be made leaves the program's view of the data as it was.
void TCashBookImport::EndOfRun()
{
    try {
        // Records whether the reconnection worked; a throw counts as not connected.
        connectedAtEnd_ = company_.Connect(Facts.Host, Facts.DataFolder);
    } catch (const std::exception&) {
        connectedAtEnd_ = false;
    }
}
