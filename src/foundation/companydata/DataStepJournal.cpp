#include "foundation/companydata/DataStepJournal.h"

#include "foundation/companydata/DataInfoFile.h"
#include "foundation/data/DataModule.h"
#include "foundation/files/DataFileSetAside.h"
#include "foundation/files/FolderOps.h"
#include "foundation/files/PrivateFile.h"
#include "foundation/files/WorkJournal.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Query.h"

#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* JournalPrefix = "qhzstep-";
constexpr const char* JournalSuffix = ".journal";
// The data file a step sets aside on the server while it goes over it.
constexpr const char* SafetyCopyName = "qhacc.rs_";
constexpr const char* KeptLine = "kept";
constexpr const char* DoneLine = "done";
// The record's lines; the phase lines follow. A journal of the restore
// alone, written before steps of other kinds were journaled, ends its
// record after the lock holder.
constexpr std::size_t RecordLines = 12;
constexpr std::size_t RestoreRecordLines = 10;
constexpr const char* KindWords[] = {"restore", "save", "copy", "paste", "create"};
// Beside a folder while a stand-alone paste copies into it, and the folder
// itself while the copy takes its place (FolderContentsReplace.cpp).
constexpr const char* PasteStagedPrefix = ".";
constexpr const char* PasteStagedSuffix = ".pasting";
constexpr const char* PasteReplacedSuffix = ".replaced";
// A journal of this program holds a few short lines.
constexpr std::uintmax_t LargestJournal = 16 * 1024;

bool ServerMode(std::uint8_t mode)
{
    return mode == 1 || mode == 2;
}

std::vector<std::string> LinesOf(const TDataStepRecord& r)
{
    return {r.StepName,
            std::to_string(r.Mode),
            r.Folder,
            std::to_string(r.Status),
            r.HadData ? "1" : "0",
            std::to_string(r.Rec),
            std::to_string(r.DataPlace),
            std::to_string(r.GroupId),
            std::to_string(r.LockHolder),
            KindWords[static_cast<std::size_t>(r.Kind)],
            r.MadeFolder ? "1" : "0",
            "end"};
}

std::optional<std::int32_t> Number(const std::string& text)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<std::int32_t>(std::stoll(text));
}

// A folder a journal may name: absolute, without "." or ".." parts.
bool PlainAbsolute(const std::string& folder)
{
    const fs::path path(folder);
    if (!path.is_absolute())
        return false;
    for (const fs::path& part : path)
        if (part == "." || part == "..")
            return false;
    return true;
}

struct TReadStep {
    TDataStepRecord Record;
    bool Kept = false;
    bool Done = false;
};

std::optional<TDataStepKind> KindOf(const std::string& word)
{
    for (std::size_t i = 0; i < std::size(KindWords); ++i)
        if (word == KindWords[i])
            return static_cast<TDataStepKind>(i);
    return std::nullopt;
}

std::optional<TReadStep> ReadStep(const std::vector<std::string>& lines)
{
    const auto ends = [&](std::size_t count) {
        return lines.size() >= count && lines.size() <= count + 2 && lines[count - 1] == "end";
    };
    const std::size_t recordLines = ends(RecordLines) ? RecordLines : RestoreRecordLines;
    if (!ends(recordLines))
        return std::nullopt;
    TReadStep step;
    if (recordLines == RecordLines) {
        const std::optional<TDataStepKind> kind = KindOf(lines[9]);
        if (!kind || (lines[10] != "0" && lines[10] != "1"))
            return std::nullopt;
        step.Record.Kind = *kind;
        step.Record.MadeFolder = lines[10] == "1";
    }
    TDataStepRecord& r = step.Record;
    r.StepName = lines[0];
    r.Folder = lines[2];
    const auto mode = Number(lines[1]);
    const auto status = Number(lines[3]);
    const auto rec = Number(lines[5]);
    const auto place = Number(lines[6]);
    const auto group = Number(lines[7]);
    const auto holder = Number(lines[8]);
    if (r.StepName.empty() || !mode || *mode > 255 || !status || *status > 255 || !rec || !place || !group || !holder ||
        (lines[4] != "0" && lines[4] != "1") || !PlainAbsolute(r.Folder))
        return std::nullopt;
    r.Mode = static_cast<std::uint8_t>(*mode);
    r.Status = static_cast<std::uint8_t>(*status);
    r.HadData = lines[4] == "1";
    r.Rec = *rec;
    r.DataPlace = *place;
    r.GroupId = *group;
    r.LockHolder = *holder;
    for (std::size_t i = recordLines; i < lines.size(); ++i) {
        if (lines[i] == KeptLine)
            step.Kept = true;
        else if (lines[i] == DoneLine)
            step.Done = true;
        // A phase line cut short was never reached: the step is before it.
    }
    return step;
}

// A journal this user wrote: a regular file of his, not a link, small.
bool OwnJournal(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           static_cast<std::uintmax_t>(st.st_size) <= LargestJournal;
}

void Tell(const std::string& text) noexcept
{
    try {
        ShowUserMessage(text, TMsgDlgType::mtInformation);
    } catch (...) {
    }
}

// What settling did, for the user.
struct TSettled {
    bool Done = false;  // nothing of the step is left
    std::string Told;   // what was set back; empty when nothing was
};

// Whether the folder holds its data file set aside under one of the names
// the steps use.
bool HoldsSetAsideData(const std::string& folder)
{
    const std::string dataName = fs::path(DataDbFileOfFolder(folder)).filename().string();
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (IsSetAsideName(dataName, entry.path().filename().string()))
            return true;
    return false;
}

// A folder of this user's that is no link.
bool PlainFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

// A stand-alone paste's copy beside the folder and the folder it stepped
// aside: the copy is the paste's own and goes; the folder aside comes back
// where the copy never took its place, and goes where it did. True when
// the data as it was came back.
bool SettlePasteLocal(const fs::path& folder, bool& failed)
{
    std::error_code ec;
    const fs::path staged = folder.parent_path() / (PasteStagedPrefix + folder.filename().string() + PasteStagedSuffix);
    const fs::path replaced = folder.string() + PasteReplacedSuffix;
    bool putBack = false;
    if (PlainFolder(replaced)) {
        if (!fs::exists(fs::symlink_status(folder, ec))) {
            fs::rename(replaced, folder, ec);
            putBack = !ec;
        } else if (PlainFolder(folder)) {
            fs::remove_all(replaced, ec);
        }
        failed = failed || ec;
    }
    if (PlainFolder(staged)) {
        fs::remove_all(staged, ec);
        failed = failed || ec;
    }
    FlushFolder(folder.parent_path().string());
    return putBack;
}

// A folder a creation made that holds nothing but the information file
// its state was written in goes again; false when it stays.
bool RemoveMadeFolder(const fs::path& folder)
{
    std::error_code ec;
    const fs::path info = DataInfoFileOfFolder(folder.string());
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename() != info.filename())
            return false;
    if (ec)
        return false;
    fs::remove(info, ec);
    return fs::remove(folder, ec) && !ec;
}

TSettled SettleLocal(const TReadStep& step)
{
    const TDataStepRecord& r = step.Record;
    std::error_code ec;
    std::string told = "「" + r.StepName + "」が中断されていたため、";
    bool failed = false;
    const bool putBack = r.Kind == TDataStepKind::Paste && SettlePasteLocal(r.Folder, failed);
    if (failed)
        return {false, {}};
    if (putBack)
        told += "処理前のデータに戻し、";
    if (!PlainFolder(r.Folder))
        return {true, {}};
    // The data the step set aside is not back yet (DataFileSetAside.h keeps
    // it for a later start): the state still guards it.
    if (r.HadData && HoldsSetAsideData(r.Folder))
        return {false, {}};
    const TDataInfoFile file(0);
    TDataInfomationRec info;
    try {
        file.Read(r.Folder, info);
    } catch (const std::exception&) {
        return {false, {}};
    }
    // A paste's copy brings the state of its source, which was being copied.
    const bool stepState =
        info.STATUS == r.Status || (r.Kind == TDataStepKind::Paste && info.STATUS == DataStatusCopying);
    if (!stepState)
        return {true, putBack ? told + "データの状態を元に戻しました。\r" + r.Folder : std::string{}};
    const fs::path dataFile = DataDbFileOfFolder(r.Folder);
    const bool hasData = fs::is_regular_file(fs::symlink_status(dataFile, ec));
    // A place that held nothing before: what a restore wrote there is its
    // own, cut short.
    if (r.Kind == TDataStepKind::Restore && !r.HadData && !step.Done && hasData) {
        if (!fs::remove(dataFile, ec) && ec)
            return {false, {}};
        told += "途中まで処理されたデータを削除し、";
    }
    if (r.Kind == TDataStepKind::Create && r.MadeFolder && !hasData && RemoveMadeFolder(r.Folder))
        return {true, told + "作成途中のデータフォルダを削除しました。\r" + r.Folder};
    if (!file.SetDataStatus(r.Folder, DataStatusFree))
        return {false, {}};
    return {true, told + "データの状態を元に戻しました。\r" + r.Folder};
}

// The row's lock, where it is still the step's operator's; false when the
// system database cannot be asked.
bool FreeRowLock(const TDataStepRecord& r, bool& freed)
{
    freed = false;
    if (r.LockHolder == 0)
        return true;
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDEF);
        const bool place = r.DataPlace > 0;
        db::Query q(DM->IBDatabaseDEF, DM->IBTransactionDEF,
                    std::string("UPDATE ") + (place ? "DATALIST_EX" : "DATALIST") +
                        " SET DATALOCK=0\n"
                        "WHERE (REC=:REC)AND(GROUPID=:GROUPID)AND(DATALOCK=:DATALOCK)" +
                        (place ? "AND(DATAPLACEREC=:DATAPLACEREC)" : ""));
        q.ParamByName("REC").SetInteger(r.Rec);
        q.ParamByName("GROUPID").SetInteger(r.GroupId);
        q.ParamByName("DATALOCK").SetInteger(r.LockHolder);
        if (place)
            q.ParamByName("DATAPLACEREC").SetInteger(r.DataPlace);
        q.ExecSQL();
        freed = q.RowsAffected() > 0;
        transaction.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TSettled SettleOnServer(const TReadStep& step)
{
    const TDataStepRecord& r = step.Record;
    if (!DM || !DM->IBDatabaseDEF.Connected())
        return {false, {}};
    bool putBack = false;
    if (r.HadData) {
        const std::string safety = IncludePathDelim(r.Folder) + SafetyCopyName;
        const std::optional<bool> there = DM->AskServer("FEXIST", safety, "");
        if (!there)
            return {false, {}};
        if (*there) {
            // Whole and the step undecided: the data file may be the step's,
            // cut short, and the copy is the data as it was.
            if (step.Kept && !step.Done) {
                const std::string dataFile = DataDbFileOfFolder(r.Folder);
                if (DM->AskServer("FEXIST", dataFile, "").value_or(false) &&
                    !DM->ServerFileDelete(dataFile, r.Mode, false))
                    return {false, {}};
                if (!DM->ServerFileMove(safety, dataFile, r.Mode))
                    return {false, {}};
                putBack = true;
            } else if (!DM->ServerFileDelete(safety, r.Mode, false)) {
                return {false, {}};
            }
        }
    }
    bool freed = false;
    if (!FreeRowLock(r, freed))
        return {false, {}};
    if (!putBack && !freed)
        return {true, {}};
    std::string told = "「" + r.StepName + "」が中断されていたため、";
    if (putBack)
        told += "処理前のデータに戻し、";
    if (freed)
        told += "データロックを解除しました。";
    else
        told += "データの状態を元に戻しました。";
    return {true, told + "\r" + r.Folder};
}

TSettled Settle(const TReadStep& step)
{
    return ServerMode(step.Record.Mode) ? SettleOnServer(step) : SettleLocal(step);
}

void RemoveJournal(const std::string& path) noexcept
{
    std::error_code ec;
    fs::remove(path, ec);
    FlushFolder(fs::path(path).parent_path().string());
}

}  // namespace

TDataStepJournal::TDataStepJournal(const std::string& journalFolder, TDataStepRecord record)
    : record_(std::move(record))
{
    lock_ = WriteNewWorkJournal(journalFolder, JournalPrefix, JournalSuffix, LinesOf(record_), path_);
}

TDataStepJournal::~TDataStepJournal()
{
    TReadStep step{record_, kept_, done_};
    bool settled = false;
    try {
        settled = Settle(step).Done;
    } catch (...) {
    }
    if (settled)
        RemoveJournal(path_);
    // Otherwise the journal stays, unlocked with the descriptor, for the
    // next start or data selection to settle.
}

bool TDataStepJournal::Append(const char* line) noexcept
{
    const std::string text = std::string(line) + "\n";
    try {
        if (::write(lock_.Get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return false;
        FlushFileBytes(lock_.Get(), path_);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TDataStepJournal::MarkKeptWhole() noexcept
{
    if (!kept_)
        kept_ = Append(KeptLine);
    return kept_;
}

void TDataStepJournal::MarkDone() noexcept
{
    // A line that does not reach the disk leaves the step before it: a
    // later start then puts the data back, the safe reading.
    if (!done_)
        done_ = Append(DoneLine);
}

std::unique_ptr<TDataStepJournal> JournalDataStepOrTell(const std::string& journalFolder, TDataStepRecord record,
                                                        const std::string& failure)
{
    try {
        if (!ForceDir(journalFolder))
            throw std::runtime_error("cannot make " + journalFolder);
        return std::make_unique<TDataStepJournal>(journalFolder, std::move(record));
    } catch (const std::exception& e) {
        ShowUserMessage(failure + "\r" + e.what(), TMsgDlgType::mtWarning);
        return nullptr;
    }
}

bool RecoverInterruptedDataSteps(const std::string& journalFolder, const std::string& folder)
{
    bool settledAll = true;
    for (TLeftJournal& journal : LeftWorkJournals(journalFolder, JournalPrefix, JournalSuffix)) {
        if (!OwnJournal(journal.Path))
            continue;
        const std::optional<TReadStep> step = ReadStep(journal.Lines);
        // A journal cut short never reached the disk whole: its step marked
        // nothing yet.
        if (!step) {
            RemoveJournal(journal.Path);
            continue;
        }
        if (!folder.empty() && fs::path(step->Record.Folder).lexically_normal() != fs::path(folder).lexically_normal())
            continue;
        TSettled settled;
        try {
            settled = Settle(*step);
        } catch (const std::exception&) {
            settled.Done = false;
        }
        if (!settled.Done) {
            settledAll = false;
            continue;
        }
        RemoveJournal(journal.Path);
        if (!settled.Told.empty())
            Tell(settled.Told);
    }
    return settledAll;
}
