#include "foundation/files/DataFileSetAside.h"

#include "foundation/files/FileTree.h"
#include "foundation/files/WorkJournal.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/HeldTemporary.h"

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
// The states a step writes into its journal after its three lines.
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
    return {stem + ".rs_", dataName + ".keep", stem + ".f00"};
}

bool HasControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// An absolute path as a step writes it: no ".", "..", doubled or trailing
// "/", no control character.
bool IsPlainPath(const std::string& path)
{
    return path.size() > 1 && path.front() == '/' && !HasControl(path) &&
           fs::path(path).lexically_normal().string() == path && path.back() != '/';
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

// Which data files a recovery may touch: those below a data root with the
// data file's name (the start), or one data file (its open, a step on it).
struct TScope {
    std::string Root;
    std::string DataName;
    std::string DataFile;  // empty: every data folder below Root
    // With every data folder: the data file of the work folder the journals
    // lie in, where a receive restores a work copy of its data (and sets
    // aside the copy an earlier check left there).
    std::string WorkFile;
};

// Empty when dataFile is one the scope lets a journal name; else why not.
std::string RefusalOfDataFile(const std::string& dataFile, const TScope& scope)
{
    if (!IsPlainPath(dataFile))
        return "データファイルの名前が正しくありません";
    if (!scope.DataFile.empty()) {
        if (dataFile != scope.DataFile)
            return "対象外のデータです";
    } else if (dataFile != scope.WorkFile) {
        const std::string folder = FolderOf(dataFile);
        if (NameOf(dataFile) != scope.DataName || folder == scope.Root ||
            !filetree::IsSameOrInside(fs::path(folder), fs::path(scope.Root)))
            return "データの場所の外を指しています";
        std::error_code ec;
        const fs::path real = fs::canonical(folder, ec);
        if (ec || !filetree::IsSameOrInside(real, filetree::Canonical(scope.Root)))
            return "データの場所の外を指しています";
    }
    if (!IsRealFolder(FolderOf(dataFile)))
        return "データフォルダがありません";
    if (KindOf(dataFile) == TKind::Other)
        return "データファイルが通常のファイルではありません";
    return {};
}

// A journal as its step wrote it.
struct TRecord {
    std::string Data;
    std::string Kept;
    std::string Step;
    std::string State;  // empty, PutBackMark or DoneMark
};

// The record of a journal read whole; else why it is not one.
std::optional<TRecord> Parse(const TFoundJournal& journal, std::string& problem)
{
    const std::string& text = journal.Text;
    const std::vector<std::string>& lines = journal.Lines;
    if (text.empty() || text.back() != '\n')
        problem = "記録が途中で切れています";
    else if (lines.size() < 3)
        problem = "記録が途中で切れています";
    else if (lines.size() > 4)
        problem = "記録の行が多すぎます";
    else if (std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.empty(); }))
        problem = "記録に空の行があります";
    else if (std::any_of(lines.begin(), lines.end(), HasControl))
        problem = "記録に制御文字があります";
    else if (lines.size() == 4 && lines[3] != PutBackMark && lines[3] != DoneMark)
        problem = "記録の状態が正しくありません";
    if (!problem.empty())
        return std::nullopt;
    return TRecord{lines[0], lines[1], lines[2], lines.size() == 4 ? lines[3] : std::string()};
}

// Empty when the record may be applied within the scope; else why not.
std::string RefusalOf(const TRecord& record, const TScope& scope)
{
    if (std::string refusal = RefusalOfDataFile(record.Data, scope); !refusal.empty())
        return refusal;
    if (!IsPlainPath(record.Kept) || FolderOf(record.Kept) != FolderOf(record.Data) ||
        !IsSetAsideName(NameOf(record.Data), NameOf(record.Kept)))
        return "退避ファイルの名前が正しくありません";
    if (KindOf(record.Kept) == TKind::Other)
        return "退避ファイルが通常のファイルではありません";
    return {};
}

// The data file a journal that cannot be applied was about, when its first
// line says it whole and within the scope.
std::string DataFileOf(const TFoundJournal& journal, const TScope& scope)
{
    if (journal.Lines.empty() || journal.Text.find('\n') == std::string::npos)
        return {};
    // Only to name it: a line with a CR LF end is never applied.
    std::string data = journal.Lines.front();
    if (data.ends_with('\r'))
        data.pop_back();
    return RefusalOfDataFile(data, scope).empty() ? data : std::string();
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

std::string DateStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames path aside, to its name with the date (and a number when that is
// taken), never over another file. The new path; throws when it cannot.
std::string RenameAside(const std::string& path)
{
    const std::string dated = path + "." + DateStamp();
    for (int n = 1;; ++n) {
        const std::string aside = n == 1 ? dated : dated + "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            FlushFolder(FolderOf(path));
            return aside;
        }
        if (errno != EEXIST)
            throw fs::filesystem_error("cannot rename aside", path, std::error_code(errno, std::generic_category()));
    }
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

// A journal that is not applied: renamed aside and named to the user with
// what it would have protected: its data file and the copies beside it, or,
// when it does not tell its data file, the copies that no sound journal
// names (candidates).
void Refuse(const TFoundJournal& journal, const std::string& reason, const std::string& dataFile,
            const std::vector<std::string>& candidates = {}) noexcept
{
    std::string aside = journal.Path;
    try {
        aside = RenameAside(journal.Path);
    } catch (const std::exception&) {
    }
    std::string text =
        "中断された処理の記録を使えないため、データを元に戻していません。\r記録：" + aside + "\r理由：" + reason;
    if (!dataFile.empty()) {
        text += "\rデータ：" + dataFile;
        const std::vector<std::string> copies = CopiesBeside(dataFile);
        if (!copies.empty())
            text += "\r処理前のデータは次のファイルに残してあります。";
        for (const std::string& copy : copies)
            text += "\r" + copy;
    } else if (!candidates.empty()) {
        text += "\r処理前のデータが次のファイルに残っている可能性があります。";
        for (const std::string& copy : candidates)
            text += "\r" + copy;
    }
    Tell(text, TMsgDlgType::mtWarning);
}

// Puts back what one sound journal's step left (see the header); false when
// it cannot.
bool Apply(TFoundJournal& journal, const TRecord& record)
{
    const bool kept = KindOf(record.Kept) == TKind::File;
    if (record.State == DoneMark) {
        // The step succeeded: its kept file is done with.
        std::error_code ec;
        if (kept)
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
    try {
        // Should this start end before the journal goes, the next one still
        // tells that the data went back.
        if (record.State.empty())
            AddWorkJournalLine(journal.Lock.Get(), journal.Path, PutBackMark);
        MoveWithin(record.Kept, record.Data);
    } catch (const std::exception& e) {
        TellNotPutBack(record.Step, record.Kept, e.what());
        return false;
    }
    TellPutBack(record.Step, record.Data);
    RemoveJournal(journal.Path);
    return true;
}

bool IsTemporaryTail(std::string_view tail)
{
    return tail.size() == 6 && std::all_of(tail.begin(), tail.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Removes from a data folder the temporaries that killed steps left there:
// ".<name>.XXXXXX" of the data file and its set-aside names, ".~XXXXXX" of a
// rewritten information file; those a live step holds stay.
void RemoveLeftTemporaries(const std::string& folder, const std::string& dataName)
{
    std::vector<std::string> heads{"." + dataName + "."};
    for (const std::string& name : SetAsideNames(dataName))
        heads.push_back("." + name + ".");
    heads.emplace_back(".~");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        for (const std::string& head : heads)
            if (name.size() == head.size() + 6 && name.starts_with(head) &&
                IsTemporaryTail(std::string_view(name).substr(head.size())))
                platform::RemoveUnheldTemporary(entry.path().string());
    }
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

bool Recover(const std::string& journalFolder, const TScope& scope)
{
    std::vector<TFoundJournal> journals = FindWorkJournals(journalFolder, JournalPrefix, JournalSuffix);
    // Oldest first: of two journals for one data file the first step's kept
    // file holds the data from before both.
    std::sort(journals.begin(), journals.end(), [](const TFoundJournal& a, const TFoundJournal& b) {
        return a.Written != b.Written ? a.Written < b.Written : a.Path < b.Path;
    });
    struct TSound {
        TFoundJournal* Journal;
        TRecord Record;
    };
    std::vector<TSound> sound;
    std::set<std::string> busy;                                  // data files a live step works on
    std::set<std::string> named;                                 // kept files a sound journal names
    std::vector<std::pair<TFoundJournal*, std::string>> untold;  // refused, their data file unknown
    bool recovered = true;
    for (TFoundJournal& journal : journals) {
        std::string problem = journal.Refusal;
        std::optional<TRecord> record;
        if (problem.empty())
            record = Parse(journal, problem);
        if (record && problem.empty())
            problem = RefusalOf(*record, scope);
        if (record && problem.empty())
            named.insert(record->Kept);
        if (journal.Live) {
            if (record && problem.empty())
                busy.insert(record->Data);
            continue;
        }
        if (problem.empty()) {
            sound.push_back({&journal, *record});
            continue;
        }
        const std::string dataFile = DataFileOf(journal, scope);
        if (!dataFile.empty()) {
            Refuse(journal, problem, dataFile);
            recovered = false;
        } else if (scope.DataFile.empty()) {
            // One data file's recovery leaves the others' journals to theirs.
            untold.emplace_back(&journal, problem);
        }
    }
    if (!untold.empty()) {
        std::vector<std::string> candidates;
        for (const std::string& folder : DataFoldersBelow(scope.Root))
            for (const std::string& copy : CopiesBeside(folder + "/" + scope.DataName))
                if (!named.contains(copy))
                    candidates.push_back(copy);
        std::sort(candidates.begin(), candidates.end());
        for (const auto& [journal, problem] : untold)
            Refuse(*journal, problem, {}, candidates);
        recovered = false;
    }
    std::set<std::string> applied;
    for (TSound& one : sound) {
        if (busy.contains(one.Record.Data)) {
            Refuse(*one.Journal, "このデータは別の処理が使用中です", one.Record.Data);
            recovered = false;
        } else if (!applied.insert(one.Record.Data).second) {
            Refuse(*one.Journal, "同じデータの記録がほかにもあります", one.Record.Data);
            recovered = false;
        } else if (!Apply(*one.Journal, one.Record)) {
            recovered = false;
        }
    }
    RemoveUnfinishedWorkJournals(journalFolder, JournalPrefix, JournalSuffix);
    if (!scope.DataFile.empty()) {
        RemoveLeftTemporaries(FolderOf(scope.DataFile), scope.DataName);
    } else {
        for (const std::string& folder : DataFoldersBelow(scope.Root))
            RemoveLeftTemporaries(folder, scope.DataName);
        if (!scope.WorkFile.empty())
            RemoveLeftTemporaries(FolderOf(scope.WorkFile), scope.DataName);
    }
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
        const std::string aside = RenameAside(keptFile_);
        Tell("以前の処理で退避されたデータが残っていたため、次の名前で残しました。\r" + aside,
             TMsgDlgType::mtInformation);
    }
    lock_ =
        WriteNewWorkJournal(journalFolder, JournalPrefix, JournalSuffix, {dataFile_, keptFile_, stepName}, journal_);
    try {
        if (by == TBy::Copy) {
            filetree::CopyRegularFile(dataFile_, keptFile_);
            FlushFolder(FolderOf(keptFile_));
        } else {
            MoveWithin(dataFile_, keptFile_);
        }
    } catch (...) {
        DropJournal();
        throw;
    }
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

bool RecoverSetAsideData(const std::string& journalFolder, const std::string& dataRoot, const std::string& dataFileName)
{
    const std::string work = Normal(journalFolder);
    return Recover(
        journalFolder,
        TScope{Normal(dataRoot), dataFileName, {}, IsPlainPath(work) ? work + "/" + dataFileName : std::string()});
}

bool RecoverSetAsideDataOf(const std::string& journalFolder, const std::string& dataFile)
{
    const std::string normal = Normal(dataFile);
    return Recover(journalFolder, TScope{FolderOf(normal), NameOf(normal), normal, {}});
}
