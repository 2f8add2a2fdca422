#include "foundation/files/DataFileSetAside.h"

#include "foundation/files/FileIdentity.h"
#include "foundation/files/FileTree.h"
#include "foundation/files/RecoveryListing.h"
#include "foundation/files/WorkJournal.h"
#include "foundation/hooks/UserMessage.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* JournalPrefix = "qhzaside-";
constexpr const char* JournalSuffix = ".journal";
// The events a step writes into its journal after its record: the identity
// of the kept file once it stands whole ("kept <identity>"), then what
// became of the data.
constexpr const char* KeptEvent = "kept ";
constexpr const char* PutBackMark = "putback";
constexpr const char* DoneMark = "done";

std::string FolderOf(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

std::string NameOf(const std::string& path)
{
    return fs::path(path).filename().string();
}

std::string Normal(const std::string& path)
{
    std::error_code ec;
    std::string normal = fs::absolute(path, ec).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::vector<std::string> SetAsideNames(const std::string& dataName)
{
    const std::string stem = fs::path(dataName).stem().string();
    return {stem + ".rs_", dataName + ".keep", stem + ".f00", stem + ".fd_"};
}

enum class TKind { Missing, File, Other };

TKind KindOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? TKind::Missing : TKind::Other;
    return S_ISREG(st.st_mode) ? TKind::File : TKind::Other;
}

bool IsRealFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A journal as its step wrote it.
struct TRecord {
    std::string Data;
    std::string Kept;
    std::string Step;
    std::optional<TFileIdentity> KeptIdentity;
    std::string State;  // empty, PutBackMark or DoneMark
};

TRecord RecordOf(const TReadJournal& journal)
{
    TRecord record{journal.Record[0], journal.Record[1], journal.Record[2], std::nullopt, {}};
    for (const std::string& event : journal.Events) {
        if (event.starts_with(KeptEvent))
            record.KeptIdentity = IdentityFromText(event.substr(std::string_view(KeptEvent).size()));
        else
            record.State = event;
    }
    return record;
}

// The copies set aside beside a data file, which hold its data from before
// a step.
std::vector<std::string> CopiesBeside(const std::string& dataFile)
{
    std::vector<std::string> copies;
    for (const std::string& name : SetAsideNames(NameOf(dataFile))) {
        const std::string kept = FolderOf(dataFile) + "/" + name;
        if (KindOf(kept) == TKind::File)
            copies.push_back(kept);
    }
    return copies;
}

// The data file and the copies beside it, for a journal that is not applied.
std::string DescribeData(const std::string& dataFile)
{
    std::string text = "データ：" + dataFile;
    const std::vector<std::string> copies = CopiesBeside(dataFile);
    if (!copies.empty())
        text += "\r処理前のデータは次のファイルに残してあります。";
    for (const std::string& copy : copies)
        text += "\r" + copy;
    return text;
}

// The data folders below a data root: its folders and theirs (the
// distributed children), never through a link.
std::vector<std::string> DataFoldersBelow(const std::string& root)
{
    std::vector<std::string> folders;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        if (!entry.is_directory(ec) || entry.is_symlink(ec))
            continue;
        folders.push_back(entry.path().string());
        std::error_code inner;
        for (const auto& child : fs::directory_iterator(entry.path(), inner))
            if (child.is_directory(inner) && !child.is_symlink(inner))
                folders.push_back(child.path().string());
    }
    return folders;
}

// Every data folder of the scope, each once, in order.
std::vector<std::string> DataFoldersIn(const TJournalScope& scope)
{
    std::set<std::string> folders;
    for (const std::string& root : scope.Roots)
        for (const std::string& folder : DataFoldersBelow(root))
            folders.insert(folder);
    for (const std::string& place : scope.Places)
        folders.insert(place);
    for (const std::string& file : scope.Files)
        folders.insert(FolderOf(file));
    return {folders.begin(), folders.end()};
}

// The form of a set-aside journal: the data file (named dataName unless it
// is a single file of the scope), the kept file beside it under a set-aside
// name, the step; events as above.
TJournalForm SetAsideForm(const std::string& dataName, const TJournalScope& scope)
{
    TJournalForm form;
    form.Prefix = JournalPrefix;
    form.Suffix = JournalSuffix;
    form.Check = [dataName, scope](const std::vector<std::string>& record, const std::vector<std::string>& events,
                                   std::vector<std::string>&, std::vector<std::string>& files) -> std::string {
        if (record.size() != 3)
            return "記録の形式が正しくありません";
        const std::string& data = record[0];
        const std::string& kept = record[1];
        const bool single = std::find(scope.Files.begin(), scope.Files.end(), data) != scope.Files.end();
        if (!single && NameOf(data) != dataName)
            return "データファイルの名前が正しくありません";
        if (FolderOf(kept) != FolderOf(data) || !IsSetAsideName(NameOf(data), NameOf(kept)))
            return "退避ファイルの名前が正しくありません";
        // At most the kept file's identity, then at most what became of
        // the data: a step writes each once, in this order.
        bool recorded = false;
        bool decided = false;
        for (const std::string& event : events) {
            const bool keptEvent = event.starts_with(KeptEvent);
            if (keptEvent ? recorded || decided || !IdentityFromText(event.substr(std::string_view(KeptEvent).size()))
                          : decided || (event != PutBackMark && event != DoneMark))
                return "記録の状態が正しくありません";
            (keptEvent ? recorded : decided) = true;
        }
        files.push_back(data);
        return {};
    };
    form.Describe = [scope, dataName](const std::vector<std::string>& lines) -> std::string {
        if (!lines.empty() && scope.HoldsFile(lines.front()))
            return DescribeData(lines.front());
        // A journal that does not tell its data: the copies that lie set
        // aside where data is kept may be what it protected.
        std::vector<std::string> copies;
        for (const std::string& folder : DataFoldersIn(scope))
            for (const std::string& copy : CopiesBeside(folder + "/" + dataName))
                copies.push_back(copy);
        if (copies.empty())
            return {};
        std::string text = "処理前のデータが次のファイルに残っている可能性があります。";
        for (const std::string& copy : copies)
            text += "\r" + copy;
        return text;
    };
    return form;
}

// Empty when the places a sound record names may be worked on now; else
// why not.
std::string RefusalOfPlaces(const TRecord& record)
{
    if (!IsRealFolder(FolderOf(record.Data)))
        return "データフォルダがありません";
    if (KindOf(record.Data) == TKind::Other)
        return "データファイルが通常のファイルではありません";
    if (KindOf(record.Kept) == TKind::Other)
        return "退避ファイルが通常のファイルではありません";
    return {};
}

void Tell(const std::string& text, TMsgDlgType type) noexcept
{
    try {
        ShowUserMessage(text, type);
    } catch (...) {
    }
}

// A rename within the data folder, on the disk before anything goes on.
void MoveWithin(const std::string& from, const std::string& to)
{
    filetree::MoveItem(from, to);
    FlushFolder(FolderOf(to));
}

void RemoveJournal(const std::string& journal) noexcept
{
    std::error_code ec;
    fs::remove(journal, ec);
    FlushFolder(FolderOf(journal));
}

void TellNotPutBack(const std::string& step, const std::string& kept, const std::string& reason) noexcept
{
    Tell("中断された「" + step + "」の処理前のデータを元に戻せませんでした。\r" +
             "処理前のデータは次のファイルに残してあります。\r" + kept + "\r" + reason,
         TMsgDlgType::mtError);
}

void TellPutBack(const std::string& step, const std::string& data) noexcept
{
    Tell("「" + step + "」が中断されていたため、処理前のデータに戻しました。\r" + data, TMsgDlgType::mtInformation);
}

// Renames the kept file over the data file, only while it is the file its
// journal recorded: it is looked at right before the rename, and what took
// the data file's name is looked at again right after it, so that a link or
// another file put at the kept name meanwhile never stays the data file (it
// goes back to the kept name). Empty when the data went back; else why not.
std::string PutKeptBack(const TRecord& record)
{
    const TFileIdentity& kept = *record.KeptIdentity;
    if (!StillFile(record.Kept, kept))
        return "退避ファイルが処理の退避したものではありません";
    if (!filetree::Rename(record.Kept, record.Data))
        return "退避ファイルを戻せません: " + std::error_code(errno, std::generic_category()).message();
    if (!StillFile(record.Data, kept)) {
        const bool undone =
            ::renameat2(AT_FDCWD, record.Data.c_str(), AT_FDCWD, record.Kept.c_str(), RENAME_NOREPLACE) == 0;
        FlushFolder(FolderOf(record.Data));
        return undone ? "退避ファイルが処理の退避したものではありません"
                      : "退避ファイルが処理の退避したものではなく、データファイルの名前から戻せませんでした";
    }
    FlushFolder(FolderOf(record.Data));
    return {};
}

// Puts back what one sound journal's step left (see the header); false when
// it cannot or must not.
bool Apply(TJournalRefusals& refused, TReadJournal& journal, const TRecord& record)
{
    const bool kept = KindOf(record.Kept) == TKind::File;
    // Only the copy the step made, as its journal recorded it, is the step's.
    const bool ours = kept && record.KeptIdentity && StillFile(record.Kept, *record.KeptIdentity);
    if (record.State == DoneMark) {
        // The step succeeded: its kept file is done with. What stands there
        // otherwise is not the step's and stays.
        std::error_code ec;
        if (ours)
            fs::remove(record.Kept, ec);
        RemoveJournal(journal.Path);
        return true;
    }
    if (!kept) {
        // Nothing was set aside yet, or the data went back already.
        if (record.State == PutBackMark)
            TellPutBack(record.Step, record.Data);
        RemoveJournal(journal.Path);
        return true;
    }
    if (!ours) {
        RefuseWorkJournal(refused, journal,
                          record.KeptIdentity ? "退避ファイルが処理の退避したものではありません"
                                              : "退避ファイルが処理の退避したものか確認できません",
                          DescribeData(record.Data));
        return false;
    }
    try {
        // Should this start end before the journal goes, the next one still
        // tells that the data went back.
        if (record.State.empty())
            AddWorkJournalLine(journal.Lock.Get(), journal.Path, PutBackMark);
    } catch (const std::exception& e) {
        TellNotPutBack(record.Step, record.Kept, e.what());
        return false;
    }
    if (const std::string refusal = PutKeptBack(record); !refusal.empty()) {
        RefuseWorkJournal(refused, journal, refusal, DescribeData(record.Data));
        return false;
    }
    TellPutBack(record.Step, record.Data);
    RemoveJournal(journal.Path);
    return true;
}

bool Recover(const TRecoveryListing& listing, const TJournalScope& scope, const std::string& dataName)
{
    TJournalsRead read =
        ReadWorkJournals(listing.WorkFolder(), listing.WorkNames(), SetAsideForm(dataName, scope), scope);
    // A journal refused for its file or form may be about any data: one
    // data's recovery answers for its own journals alone (the refused one is
    // out of the way now, renamed aside and told).
    const bool oneDataFile = scope.Roots.empty() && scope.Places.empty();
    bool recovered = oneDataFile || read.AllSound;
    std::map<std::string, int> journalsOfData;  // data files and kept files, by the journals naming them
    std::set<std::string> busy;                 // data files a live step works on
    for (const TReadJournal& live : read.Live) {
        busy.insert(live.Record[0]);
        ++journalsOfData[live.Record[1]];
    }
    for (const TReadJournal& left : read.Left) {
        ++journalsOfData[left.Record[0]];
        ++journalsOfData[left.Record[1]];
    }
    for (TReadJournal& journal : read.Left) {
        const TRecord record = RecordOf(journal);
        std::string refusal;
        if (busy.contains(record.Data))
            refusal = "このデータは別の処理が使用中です";
        else if (journalsOfData[record.Data] > 1 || journalsOfData[record.Kept] > 1)
            // Two journals disagree on what the data was: neither decides
            // which copy is the good one, the user does.
            refusal = "同じデータの記録がほかにもあります";
        else
            refusal = RefusalOfPlaces(record);
        if (!refusal.empty()) {
            RefuseWorkJournal(read.Refused, journal, refusal, DescribeData(record.Data));
            recovered = false;
        } else if (!Apply(read.Refused, journal, record)) {
            recovered = false;
        }
    }
    read.Refused.Tell();
    return recovered;
}

}  // namespace

bool IsSetAsideName(const std::string& dataName, const std::string& keptName)
{
    const std::vector<std::string> names = SetAsideNames(dataName);
    return std::find(names.begin(), names.end(), keptName) != names.end();
}

TDataFileSetAside::TDataFileSetAside(const std::string& journalFolder, const std::string& dataFile,
                                     const std::string& keptFile, const std::string& stepName, TBy by)
    : dataFile_(Normal(dataFile)), keptFile_(Normal(keptFile)), step_(stepName)
{
    if (FolderOf(keptFile_) != FolderOf(dataFile_) || !IsSetAsideName(NameOf(dataFile_), NameOf(keptFile_)))
        throw std::invalid_argument("not a name to set " + dataFile_ + " aside under: " + keptFile_);
    if (!RecoverSetAsideDataOf(journalFolder, dataFile_))
        throw std::runtime_error("the data of an interrupted step is still in " + keptFile_);
    // A kept file that no journal names may be the only good copy of an
    // earlier step's data: it is kept under another name and named.
    if (KindOf(keptFile_) != TKind::Missing) {
        const std::string aside = RenameAsideWithDate(keptFile_);
        Tell("以前の処理で退避されたデータが残っていたため、次の名前で残しました。\r" + aside,
             TMsgDlgType::mtInformation);
    }
    lock_ = WriteNewWorkJournal(journalFolder, JournalPrefix, JournalSuffix,
                                {dataFile_, keptFile_, stepName, WorkJournalEnd}, journal_);
    try {
        // The journal records what the kept file is before the data depends
        // on it: a later start puts back or removes that file and no other.
        if (by == TBy::Copy) {
            filetree::CopyRegularFile(dataFile_, keptFile_);
            FlushFolder(FolderOf(keptFile_));
            RecordKept(keptFile_);
        } else {
            RecordKept(dataFile_);
            MoveWithin(dataFile_, keptFile_);
        }
    } catch (...) {
        if (by == TBy::Copy) {
            std::error_code ec;
            fs::remove(keptFile_, ec);
        }
        DropJournal();
        throw;
    }
}

void TDataFileSetAside::RecordKept(const std::string& file)
{
    const std::optional<TFileIdentity> identity = FileIdentityOf(file);
    if (!identity)
        throw std::runtime_error("cannot read " + file);
    AddWorkJournalLine(lock_.Get(), journal_, KeptEvent + IdentityText(*identity));
}

TDataFileSetAside::~TDataFileSetAside()
{
    if (!finished_)
        PutBack();
}

void TDataFileSetAside::Done() noexcept
{
    finished_ = true;
    try {
        AddWorkJournalLine(lock_.Get(), journal_, DoneMark);
    } catch (const std::exception&) {
        // Without its journal's word the kept file stays; the data file
        // holds the step's result, which nothing may put back over.
        DropJournal();
        return;
    }
    std::error_code ec;
    fs::remove(keptFile_, ec);
    FlushFolder(FolderOf(keptFile_));
    DropJournal();
}

bool TDataFileSetAside::PutBack() noexcept
{
    finished_ = true;
    try {
        // The next start tells of the data that went back should this
        // process end before its journal goes. The data comes first: a
        // journal that cannot say so does not keep it from going back.
        try {
            AddWorkJournalLine(lock_.Get(), journal_, PutBackMark);
        } catch (const std::exception&) {
        }
        MoveWithin(keptFile_, dataFile_);
    } catch (const std::exception& e) {
        TellNotPutBack(step_, keptFile_, e.what());
        return false;
    }
    DropJournal();
    return true;
}

void TDataFileSetAside::DropJournal() noexcept
{
    RemoveJournal(journal_);
    lock_.Reset();
}

TJournalScope SetAsideScopeOfRoot(const std::string& journalFolder, const std::string& dataRoot,
                                  const std::string& dataFileName)
{
    TJournalScope scope;
    scope.Roots.push_back(Normal(dataRoot));
    scope.Files.push_back(Normal(journalFolder) + "/" + dataFileName);
    return scope;
}

bool RecoverSetAsideData(const TRecoveryListing& listing, const TJournalScope& scope, const std::string& dataFileName)
{
    return Recover(listing, scope, dataFileName);
}

bool RecoverSetAsideData(const std::string& journalFolder, const TJournalScope& scope, const std::string& dataFileName)
{
    // The temporaries of killed steps, only this program's own names, go
    // once the data is back.
    const TRecoveryListing listing(journalFolder, scope);
    const bool recovered = Recover(listing, scope, dataFileName);
    listing.SweepLeftTemporaries();
    return recovered;
}

bool RecoverSetAsideData(const std::string& journalFolder, const std::string& dataRoot, const std::string& dataFileName)
{
    return RecoverSetAsideData(journalFolder, SetAsideScopeOfRoot(journalFolder, dataRoot, dataFileName), dataFileName);
}

bool RecoverSetAsideDataOf(const std::string& journalFolder, const std::string& dataFile)
{
    const std::string normal = Normal(dataFile);
    TJournalScope scope;
    scope.Files.push_back(normal);
    return RecoverSetAsideData(journalFolder, scope, NameOf(normal));
}
