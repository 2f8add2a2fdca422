#include "foundation/companydata/DataStepJournal.h"

#include "foundation/companydata/DataInfoFile.h"
#include "foundation/data/DataModule.h"
#include "foundation/data/OperatorLogon.h"
#include "foundation/program/WorkstationName.h"
#include "foundation/files/DataFileSetAside.h"
#include "foundation/files/FileIdentity.h"
#include "foundation/files/FileTree.h"
#include "foundation/files/FolderOps.h"
#include "foundation/files/PrivateFile.h"
#include "foundation/files/WorkJournal.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Query.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* JournalPrefix = "qhzstep-";
constexpr const char* JournalSuffix = ".journal";
// The data file a step sets aside on the server while it goes over it.
constexpr const char* SafetyCopyName = "qhacc.rs_";
// Events, after the record's "end" line.
constexpr const char* KeptLine = "kept";
constexpr const char* DoneLine = "done";
constexpr const char* MadeEvent = "made";      // made <identity>: the step made its folder
constexpr const char* StagedEvent = "staged";  // staged <identity> <path>: a folder the step made
constexpr const char* AsideEvent = "aside";    // aside <identity> <path>: the folder stepped aside (earlier form)
// setaside <identity> <path>: a folder the step made for what its copy replaces
constexpr const char* SetAsideEvent = "setaside";
// The copy's entries that move into the folder, all recorded before the
// first moves: replacing <identity> <path in the folder> where the folder
// holds something at that path (it steps aside), adding <identity> <path>
// where it holds nothing.
constexpr const char* ReplacingEvent = "replacing";
constexpr const char* AddingEvent = "adding";
// entry <identity> <path in the folder>: the earlier form's, written as
// each entry was about to move in, without saying what stood there.
constexpr const char* EntryEvent = "entry";
constexpr const char* SwappedEvent = "swapped";      // every entry of the copy stands in the folder
constexpr const char* RestoringEvent = "restoring";  // restoring <identity> <folder>: where a restore writes first
constexpr const char* RestoredEvent = "restored";    // restored <identity>: the file it wrote there, whole
// What a start that settles the step did, written before it does it: a
// start killed in the middle still has the next one tell it.
constexpr const char* DidEvent = "did";
constexpr const char* DidPutBack = "putback";
constexpr const char* DidPartial = "partial";
constexpr std::size_t RecordLines = 13;
constexpr const char* KindWords[] = {"restore", "save", "copy", "paste", "create"};
constexpr const char* NoIdentity = "-";

bool ServerMode(std::uint8_t mode)
{
    return mode == 1 || mode == 2;
}

std::vector<std::string> LinesOf(const TDataStepRecord& r, const std::optional<TFileIdentity>& folder,
                                 const std::string& workstation)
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
            folder ? IdentityText(*folder) : NoIdentity,
            workstation,
            WorkJournalEnd};
}

std::optional<std::int32_t> Number(const std::string& text)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long value = std::stoll(text);
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

struct TReadStep {
    TDataStepRecord Record;
    std::optional<TFileIdentity> FolderId;
    std::string Workstation;
    bool Kept = false;
    bool Done = false;
    std::optional<TFileIdentity> Made;
    std::optional<TFileIdentity> StagedId;
    std::string Staged;
    std::optional<TFileIdentity> AsideId;
    std::string Aside;
    std::optional<TFileIdentity> SetAsideId;
    std::string SetAside;
    // The copy's entries moving into the folder, in their order.
    enum class TStood : std::uint8_t {
        Unknown,    // the earlier form's entry: not said
        Nothing,    // the folder held nothing at its place
        Something,  // what the folder held there steps aside for it
    };
    struct TEntry {
        TFileIdentity Id;
        std::string Path;  // relative to the folder
        TStood Stood = TStood::Unknown;
    };
    std::vector<TEntry> Entries;
    bool Swapped = false;
    std::optional<TFileIdentity> RestoringId;
    std::string Restoring;                    // the folder a restore writes in first
    std::optional<TFileIdentity> RestoredId;  // what it wrote there, whole, about to take the data file's name
    bool DidPutBackBefore = false;
    bool DidPartialBefore = false;
    // Settled by the process that runs the step: what it marked is its own.
    bool Own = false;
};

std::optional<TDataStepKind> KindOf(const std::string& word)
{
    for (std::size_t i = 0; i < std::size(KindWords); ++i)
        if (word == KindWords[i])
            return static_cast<TDataStepKind>(i);
    return std::nullopt;
}

// "<word> <identity> <path>" split; false when it is not so.
bool IdentityAndPath(const std::string& rest, std::optional<TFileIdentity>& id, std::string& path)
{
    const std::size_t space = rest.find(' ');
    if (space == std::string::npos)
        return false;
    id = IdentityFromText(rest.substr(0, space));
    path = rest.substr(space + 1);
    return id.has_value();
}

// A folder inside the step's folder under a name of this program's own form.
bool OwnChild(const std::string& path, const std::string& folder, std::string_view head)
{
    const fs::path p(path);
    const std::string name = p.filename().string();
    return p.parent_path() == fs::path(folder) && name.size() == head.size() + 6 && name.starts_with(head) &&
           p.lexically_normal() == p;
}

// A path inside a folder that names no place outside it.
bool InnerPath(const std::string& path)
{
    const fs::path p(path);
    if (path.empty() || !p.is_relative() || p.lexically_normal() != p || path.back() == '/')
        return false;
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".." || part == "."; });
}

// "<identity> <path in the folder>" added to entries; false when it is not
// so. paths holds those of the entries read so far: each entry moves in
// once.
bool ReadEntry(const std::string& rest, TReadStep::TStood stood, std::vector<TReadStep::TEntry>& entries,
               std::unordered_set<std::string>& paths)
{
    std::optional<TFileIdentity> id;
    std::string path;
    if (!IdentityAndPath(rest, id, path) || !InnerPath(path) || !paths.insert(path).second)
        return false;
    entries.push_back({*id, path, stood});
    return true;
}

// A sibling of the step's folder under a name of this program's own form,
// as the step names the folders it makes or moves aside.
bool OwnSibling(const std::string& path, const std::string& folder, std::string_view head)
{
    const fs::path p(path);
    const std::string name = p.filename().string();
    return p.parent_path() == fs::path(folder).parent_path() && name.size() == head.size() + 6 &&
           name.starts_with(head) && p.lexically_normal() == p;
}

// The state each kind of step marks its folder with.
std::uint8_t StatusOf(TDataStepKind kind)
{
    switch (kind) {
    case TDataStepKind::Restore:
        return DataStatusRestoring;
    case TDataStepKind::Save:
        return DataStatusSaving;
    case TDataStepKind::Copy:
        return DataStatusCopying;
    case TDataStepKind::Paste:
        return DataStatusPasting;
    case TDataStepKind::Create:
        return DataStatusCreating;
    }
    return 0;
}

// Whether a step of kind writes the event word (the settling's own "did"
// notes included); a paste's are its own to tell.
bool KindWrites(TDataStepKind kind, const std::string& word, const std::string& rest)
{
    if (word == DoneLine || kind == TDataStepKind::Paste)
        return true;
    if (kind == TDataStepKind::Restore)
        return word == KeptLine || word == MadeEvent || word == RestoringEvent || word == RestoredEvent ||
               (word == DidEvent && rest == DidPartial);
    return kind == TDataStepKind::Create && word == MadeEvent;
}

// The step a journal's lines hold; empty when they do not, with the reason.
std::optional<TReadStep> ReadStep(const std::vector<std::string>& lines, const std::vector<std::string>& events,
                                  std::string& problem)
{
    if (lines.size() != RecordLines) {
        problem = "記録の形式が正しくないか、以前の形式のため確認できません";
        return std::nullopt;
    }
    TReadStep step;
    TDataStepRecord& r = step.Record;
    const std::optional<TDataStepKind> kind = KindOf(lines[9]);
    r.StepName = lines[0];
    r.Folder = lines[2];
    const auto mode = Number(lines[1]);
    const auto status = Number(lines[3]);
    const auto rec = Number(lines[5]);
    const auto place = Number(lines[6]);
    const auto group = Number(lines[7]);
    const auto holder = Number(lines[8]);
    if (lines[11] != NoIdentity)
        step.FolderId = IdentityFromText(lines[11]);
    step.Workstation = lines[12];
    if (!kind || (lines[10] != "0" && lines[10] != "1") || !mode || *mode > 255 || !status || *status > 255 || !rec ||
        !place || !group || !holder || (lines[4] != "0" && lines[4] != "1") ||
        (lines[11] != NoIdentity && !step.FolderId)) {
        problem = "記録の形式が正しくありません";
        return std::nullopt;
    }
    r.Kind = *kind;
    // A state its kind never marks would set back what another step or
    // operator marked (a state of "in use" the step never wrote).
    if (*status != StatusOf(*kind)) {
        problem = "記録の状態が処理の種類と合いません";
        return std::nullopt;
    }
    r.MadeFolder = lines[10] == "1";
    r.Mode = static_cast<std::uint8_t>(*mode);
    r.Status = static_cast<std::uint8_t>(*status);
    r.HadData = lines[4] == "1";
    r.Rec = *rec;
    r.DataPlace = *place;
    r.GroupId = *group;
    r.LockHolder = *holder;
    std::unordered_set<std::string> seen;
    std::unordered_set<std::string> entryPaths;
    bool earlierEntries = false;
    bool plannedEntries = false;
    for (const std::string& event : events) {
        const std::size_t space = event.find(' ');
        const std::string word = event.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : event.substr(space + 1);
        const bool entryWord = word == EntryEvent || word == ReplacingEvent || word == AddingEvent;
        // A step writes each of its events once, but for a paste's line of
        // each entry it moves in (each entry once); only a settling's note
        // may come again (a start killed after it, before the journal went).
        const bool again = word != DidEvent && !entryWord && !seen.insert(word).second;
        bool sound = true;
        if (event == KeptLine)
            step.Kept = true;
        else if (event == DoneLine)
            step.Done = true;
        else if (word == MadeEvent)
            sound = (step.Made = IdentityFromText(rest)).has_value();
        else if (word == StagedEvent)
            sound = IdentityAndPath(rest, step.StagedId, step.Staged) && OwnSibling(step.Staged, r.Folder, StagedHead);
        else if (word == AsideEvent)
            sound = IdentityAndPath(rest, step.AsideId, step.Aside) && OwnSibling(step.Aside, r.Folder, AsideHead);
        else if (word == SetAsideEvent)
            sound =
                IdentityAndPath(rest, step.SetAsideId, step.SetAside) && OwnSibling(step.SetAside, r.Folder, AsideHead);
        else if (entryWord) {
            // The entries of one form: recorded one by one as they moved
            // (earlier), or all before the first moved.
            (word == EntryEvent ? earlierEntries : plannedEntries) = true;
            const TReadStep::TStood stood = word == EntryEvent       ? TReadStep::TStood::Unknown
                                            : word == ReplacingEvent ? TReadStep::TStood::Something
                                                                     : TReadStep::TStood::Nothing;
            sound = step.SetAsideId && !(earlierEntries && plannedEntries) && !step.Swapped &&
                    ReadEntry(rest, stood, step.Entries, entryPaths);
        } else if (event == SwappedEvent)
            sound = step.Swapped = step.SetAsideId.has_value();
        else if (word == RestoringEvent)
            sound = IdentityAndPath(rest, step.RestoringId, step.Restoring) &&
                    OwnChild(step.Restoring, r.Folder, RestoringHead);
        else if (word == RestoredEvent)
            sound = (step.RestoredId = IdentityFromText(rest)).has_value() && step.RestoredId->Size >= 0;
        else if (word == DidEvent && rest == DidPutBack)
            step.DidPutBackBefore = true;
        else if (word == DidEvent && rest == DidPartial)
            step.DidPartialBefore = true;
        else
            sound = false;
        if (!sound || again || !KindWrites(r.Kind, word, rest)) {
            problem = "記録の状態が正しくありません";
            return std::nullopt;
        }
    }
    return step;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The folders of the step's own that its events name and that still stand,
// for the user told of a journal that cannot be used: what a paste's copy
// replaced (its data among it), the copy, and what a restore wrote first.
// Only names of the step's own form beside or in the folder are named.
std::string FoldersOfStep(const std::vector<std::string>& lines)
{
    const std::string& folder = lines[2];
    const auto end = std::find(lines.begin(), lines.end(), WorkJournalEnd);
    std::vector<std::string> aside;
    std::vector<std::string> staged;
    std::vector<std::string> restoring;
    for (auto line = end == lines.end() ? end : end + 1; line != lines.end(); ++line) {
        const std::size_t space = line->find(' ');
        const std::string word = line->substr(0, space);
        std::optional<TFileIdentity> id;
        std::string path;
        if (space == std::string::npos || !IdentityAndPath(line->substr(space + 1), id, path) || !Exists(path))
            continue;
        if ((word == AsideEvent || word == SetAsideEvent) && OwnSibling(path, folder, AsideHead))
            aside.push_back(path);
        else if (word == StagedEvent && OwnSibling(path, folder, StagedHead))
            staged.push_back(path);
        else if (word == RestoringEvent && OwnChild(path, folder, RestoringHead))
            restoring.push_back(path);
    }
    std::string text;
    const auto name = [&text](const std::vector<std::string>& folders, const char* what) {
        if (!folders.empty())
            text += std::string("\r") + what;
        for (const std::string& one : folders)
            text += "\r" + one;
    };
    name(aside, "処理前のデータは次のフォルダに残してあります。");
    name(staged, "貼り付けるデータのコピーは次のフォルダにあります。");
    name(restoring, "途中まで処理されたデータは次のフォルダにあります。");
    return text;
}

TJournalForm StepForm()
{
    TJournalForm form;
    form.Prefix = JournalPrefix;
    form.Suffix = JournalSuffix;
    form.MaxBytes = DataStepJournalMaxBytes;
    form.Check = [](const std::vector<std::string>& record, const std::vector<std::string>& events,
                    std::vector<std::string>& folders, std::vector<std::string>&) -> std::string {
        std::string problem;
        const std::optional<TReadStep> step = ReadStep(record, events, problem);
        // The server's folders are reached only through the server's own
        // file operations, which keep to its data folders.
        if (step && !ServerMode(step->Record.Mode))
            folders.push_back(step->Record.Folder);
        return problem;
    };
    form.Describe = [](const std::vector<std::string>& lines) -> std::string {
        if (lines.size() < 3 || lines[2].empty() || lines[2].front() != '/')
            return {};
        std::string text = "データ：" + lines[2];
        const std::string dataFile = DataDbFileOfFolder(lines[2]);
        std::vector<std::string> copies;
        const std::string dataName = fs::path(dataFile).filename().string();
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(lines[2], ec))
            if (IsSetAsideName(dataName, entry.path().filename().string()))
                copies.push_back(entry.path().string());
        std::sort(copies.begin(), copies.end());
        if (!copies.empty())
            text += "\r処理前のデータは次のファイルに残してあります。";
        for (const std::string& copy : copies)
            text += "\r" + copy;
        return text + FoldersOfStep(lines);
    };
    return form;
}

// A journal's lines, as its reader split them, whole again.
std::vector<std::string> LinesOfJournal(const TReadJournal& journal)
{
    std::vector<std::string> lines = journal.Record;
    lines.push_back(WorkJournalEnd);
    lines.insert(lines.end(), journal.Events.begin(), journal.Events.end());
    return lines;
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
    bool Done = false;    // nothing of the step is left
    std::string Told;     // what was set back; empty when nothing was
    std::string Refusal;  // why the journal must not be applied
};

TSettled Settled(std::string told)
{
    return {true, std::move(told), {}};
}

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

bool EmptyFolder(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec)) && fs::is_empty(path, ec) && !ec;
}

// Writes an event before the settling does what it names; false when the
// journal cannot say it (then nothing is done).
bool Note(TReadJournal& journal, const std::string& event) noexcept
{
    try {
        AddWorkJournalLine(journal.Lock.Get(), journal.Path, event);
        return true;
    } catch (...) {
        return false;
    }
}

// Whether path holds the entry identity records (a file or a folder).
bool StillEntry(const std::string& path, const TFileIdentity& identity)
{
    return StillFile(path, identity) || StillFolder(path, identity);
}

// What settling a paste's entries did, for the user.
struct TPasteSettled {
    bool PutBack = false;               // entries of the copy went, or what they replaced came back
    std::string KeptAside;              // the folder of what the copy replaced, kept
    std::vector<std::string> KeptCopy;  // entries of the copy kept: what they replaced is gone
};

// The entries of a paste's copy. Until the copy stood whole, an entry of
// the copy found in the folder as the journal recorded it goes where what
// it replaced comes back from aside, the last first, or where nothing
// stood at its place; where what it replaced is no longer aside, the
// copy's entry stays, named: the folder never loses both. After, the copy
// stays and so does what stepped aside, named. Nothing else in the folder
// is touched.
bool SettlePasteEntries(TReadJournal& journal, const TReadStep& step, TPasteSettled& settled)
{
    std::error_code ec;
    const fs::path folder(step.Record.Folder);
    const bool asideOwn = StillFolder(step.SetAside, *step.SetAsideId);
    bool failed = false;
    if (!step.Swapped) {
        // What each entry needs, decided before anything is done, so that
        // the note says whether anything is.
        struct TUndo {
            fs::path There;
            fs::path Before;
            bool Remove = false;     // the copy's entry goes
            bool BringBack = false;  // what it replaced comes back
        };
        std::vector<TUndo> undo;
        for (auto entry = step.Entries.rbegin(); entry != step.Entries.rend(); ++entry) {
            TUndo one{folder / entry->Path, fs::path(step.SetAside) / entry->Path};
            const bool copyThere = StillEntry(one.There.string(), entry->Id);
            one.BringBack = asideOwn && Exists(one.Before.string()) && (copyThere || !Exists(one.There.string()));
            one.Remove = copyThere && (one.BringBack || entry->Stood == TReadStep::TStood::Nothing);
            if (copyThere && !one.Remove)
                settled.KeptCopy.push_back(one.There.string());
            if (one.Remove || one.BringBack)
                undo.push_back(std::move(one));
        }
        if (!undo.empty()) {
            if (!Note(journal, std::string(DidEvent) + " " + DidPutBack))
                return false;
            for (const TUndo& one : undo) {
                if (one.Remove) {
                    fs::remove_all(one.There, ec);
                    failed = failed || ec;
                }
                if (one.BringBack && !Exists(one.There.string())) {
                    fs::rename(one.Before, one.There, ec);
                    failed = failed || ec;
                }
            }
            settled.PutBack = true;
        }
        std::reverse(settled.KeptCopy.begin(), settled.KeptCopy.end());
    }
    if (asideOwn) {
        if (filetree::HoldsOnlyFolders(step.SetAside))
            fs::remove_all(step.SetAside, ec);
        else
            settled.KeptAside = step.SetAside;
    }
    return !failed;
}

// A stand-alone paste's folders: the copy the step made goes. What the copy
// replaced is settled as SettlePasteEntries says; a journal of the earlier
// form, whose folder stepped aside whole, has it come back where the copy
// never took its place, and stay, named, where it did (the step moved it,
// it did not make it). Only what the journal recorded, as it recorded it,
// is touched.
bool SettlePasteLocal(TReadJournal& journal, const TReadStep& step, TPasteSettled& settled)
{
    std::error_code ec;
    const std::string& folder = step.Record.Folder;
    bool failed = step.SetAsideId && !SettlePasteEntries(journal, step, settled);
    if (step.AsideId && Exists(step.Aside)) {
        if (StillFolder(step.Aside, *step.AsideId)) {
            if (!Exists(folder)) {
                if (!Note(journal, std::string(DidEvent) + " " + DidPutBack))
                    return false;
                fs::rename(step.Aside, folder, ec);
                failed = failed || ec;
                settled.PutBack = !ec;
            } else {
                settled.KeptAside = step.Aside;
            }
        } else if (EmptyFolder(step.Aside)) {
            // The name the step reserved; the folder never moved there.
            fs::remove(step.Aside, ec);
        }
    }
    if (step.StagedId && StillFolder(step.Staged, *step.StagedId)) {
        fs::remove_all(step.Staged, ec);
        failed = failed || ec;
    }
    FlushFolder(fs::path(folder).parent_path().string());
    return !failed;
}

// The folder the step marked, as it was, made or took its place: the only
// folder whose state it may set back.
bool StepsFolder(const TReadStep& step)
{
    const std::optional<TFileIdentity> now = FolderIdentityOf(step.Record.Folder);
    return now && ((step.FolderId && *now == *step.FolderId) || (step.Made && *now == *step.Made) ||
                   (step.StagedId && *now == *step.StagedId) || (step.AsideId && *now == *step.AsideId));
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

// The entries of a paste's copy that stay because what they replaced is
// gone, for the user: the first few by name, the rest counted.
std::string KeptCopyText(const std::vector<std::string>& kept)
{
    constexpr std::size_t Named = 10;
    if (kept.empty())
        return {};
    std::string text = "\r貼り付け前のデータが残っていないため、次のファイルは貼り付けたデータのまま残してあります。";
    for (std::size_t i = 0; i < kept.size() && i < Named; ++i)
        text += "\r" + kept[i];
    if (kept.size() > Named)
        text += "\rほか " + std::to_string(kept.size() - Named) + " 件";
    return text;
}

TSettled SettleLocal(TReadJournal& journal, const TReadStep& step)
{
    const TDataStepRecord& r = step.Record;
    std::error_code ec;
    TPasteSettled pasted;
    if (r.Kind == TDataStepKind::Paste && !SettlePasteLocal(journal, step, pasted))
        return {};
    // A restore's own folder, which it wrote in first: what it holds was
    // cut short. Empty, nothing was written there yet, or what was took the
    // data file's name whole and only the folder was left.
    bool partial = false;
    if (step.RestoringId && StillFolder(step.Restoring, *step.RestoringId)) {
        if (EmptyFolder(step.Restoring)) {
            fs::remove(step.Restoring, ec);
        } else {
            if (!step.DidPartialBefore && !Note(journal, std::string(DidEvent) + " " + DidPartial))
                return {};
            fs::remove_all(step.Restoring, ec);
            partial = true;
        }
        if (ec)
            return {};
    }
    const fs::path dataFile = DataDbFileOfFolder(r.Folder);
    // The restore's whole result in place, which no list row may name yet.
    const std::string restored =
        step.RestoredId && StillFile(dataFile.string(), *step.RestoredId)
            ? "\r「" + r.StepName + "」のデータは最後まで書き込まれています。データ一覧に表示されていない場合も、" +
                  "データは次のファイルにあります。\r" + dataFile.string()
            : std::string();
    // What this start or one killed before it did, for the user.
    std::string did;
    if (pasted.PutBack || step.DidPutBackBefore)
        did += pasted.KeptCopy.empty() ? "処理前のデータに戻し、" : "処理前のデータに戻せるものは戻し、";
    if (partial || step.DidPartialBefore)
        did += "途中まで処理されたデータを削除し、";
    const auto text = [&](const std::string& end, const std::string& more = {}) {
        std::string told =
            "「" + r.StepName + "」が中断されていたため、" + did + end + "\r" + r.Folder + restored + more;
        if (!pasted.KeptAside.empty())
            told += "\r貼り付け前のデータは次のフォルダに残してあります。\r" + pasted.KeptAside;
        return told + KeptCopyText(pasted.KeptCopy);
    };
    // Where the state stays as it is: told only when something was done.
    const auto stateAsItIs = [&] {
        return Settled(did.empty() && pasted.KeptAside.empty() && pasted.KeptCopy.empty() && restored.empty()
                           ? std::string()
                           : text("データの状態を元に戻しました。"));
    };
    if (!Exists(r.Folder))
        return stateAsItIs();
    if (!StepsFolder(step)) {
        // Nothing the step marked, or another folder stands at its name.
        if (EmptyFolder(r.Folder) || (!step.FolderId && !step.Made && !step.StagedId))
            return stateAsItIs();
        return {false, {}, "データフォルダが処理したものではありません"};
    }
    // The data the step set aside is not back yet (DataFileSetAside.h keeps
    // it for a later start): the state still guards it.
    if (r.HadData && HoldsSetAsideData(r.Folder))
        return {};
    // A state is set back only where the step wrote one: an information
    // file is never made here.
    if (!fs::is_regular_file(fs::symlink_status(DataInfoFileOfFolder(r.Folder), ec)))
        return stateAsItIs();
    const TDataInfoFile file(0);
    TDataInfomationRec info;
    try {
        file.Read(r.Folder, info);
    } catch (const std::exception&) {
        return {};
    }
    // A paste's copy brings the state of its source, which was being copied.
    const bool stepState =
        info.STATUS == r.Status || (r.Kind == TDataStepKind::Paste && info.STATUS == DataStatusCopying);
    if (!stepState)
        return stateAsItIs();
    const bool hasData = fs::is_regular_file(fs::symlink_status(dataFile, ec));
    // A creation makes its folder just before its journal, which records it.
    const std::optional<TFileIdentity> made = step.Made ? step.Made : r.MadeFolder ? step.FolderId : std::nullopt;
    if (r.Kind == TDataStepKind::Create && !hasData && made && StillFolder(r.Folder, *made) &&
        RemoveMadeFolder(r.Folder))
        return Settled(text("作成途中のデータフォルダを削除しました。"));
    if (!file.SetDataStatus(r.Folder, DataStatusFree))
        return {};
    // What the creating program wrote before it ended stays, but may be cut
    // short: the user decides.
    if (r.Kind == TDataStepKind::Create && hasData && !step.Done)
        return Settled(text("データの状態を元に戻しました。",
                            "\r作成途中のデータファイルは不完全な可能性があります。\r" + dataFile.string()));
    return Settled(text("データの状態を元に戻しました。"));
}

// Whether the operator whose number the row's lock carries is logged on at
// another workstation now (empty when the system database cannot say). The
// lock carries the number alone: that operator may have locked the row for a
// step of his own there since, over the same data.
std::optional<bool> HolderBusyElsewhere(const TDataStepRecord& r)
{
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDEF);
        db::Query q(DM->IBDatabaseDEF, DM->IBTransactionDEF,
                    "SELECT COUNT(*) FROM LOGONUSERLIST L\n"
                    "WHERE (L.GROUPID=:GROUPID)AND(L.OPERATORCODE=:OPERATORCODE)AND(L.PCNAME<>:PCNAME)\n"
                    "AND EXISTS(SELECT 1 FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID=L.ATTACHMENT_ID)");
        q.ParamByName("GROUPID").SetInteger(r.GroupId);
        q.ParamByName("OPERATORCODE").SetInteger(r.LockHolder);
        q.ParamByName("PCNAME").SetString(LogonPCName());
        q.Open();
        const bool busy = !q.Eof() && q.FieldByIndex(0).AsInteger() > 0;
        q.Close();
        transaction.Commit();
        return busy;
    } catch (const std::exception&) {
        return std::nullopt;
    }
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
        return {};
    // Nothing is touched while the lock may be another workstation's step.
    if (!step.Own && r.LockHolder != 0 && HolderBusyElsewhere(r).value_or(true))
        return {};
    bool putBack = false;
    if (r.HadData) {
        const std::string safety = IncludePathDelim(r.Folder) + SafetyCopyName;
        const std::optional<bool> there = DM->AskServer("FEXIST", safety, "");
        if (!there)
            return {};
        if (*there) {
            // Whole and the step undecided: the data file may be the step's,
            // cut short, and the copy is the data as it was.
            if (step.Kept && !step.Done) {
                const std::string dataFile = DataDbFileOfFolder(r.Folder);
                if (DM->AskServer("FEXIST", dataFile, "").value_or(false) &&
                    !DM->ServerFileDelete(dataFile, r.Mode, false))
                    return {};
                if (!DM->ServerFileMove(safety, dataFile, r.Mode))
                    return {};
                putBack = true;
            } else if (!DM->ServerFileDelete(safety, r.Mode, false)) {
                return {};
            }
        }
    }
    bool freed = false;
    if (!FreeRowLock(r, freed))
        return {};
    if (!putBack && !freed)
        return Settled({});
    std::string told = "「" + r.StepName + "」が中断されていたため、";
    if (putBack)
        told += "処理前のデータに戻し、";
    if (freed)
        told += "データロックを解除しました。";
    else
        told += "データの状態を元に戻しました。";
    return Settled(told + "\r" + r.Folder);
}

TSettled Settle(TReadJournal& journal, const TReadStep& step)
{
    // A journal from another workstation (a home folder carried over) speaks
    // of locks and folders that are that workstation's.
    if (step.Workstation != GetPCName())
        return {false, {}, "ほかのコンピュータの処理の記録です"};
    return ServerMode(step.Record.Mode) ? SettleOnServer(step) : SettleLocal(journal, step);
}

void RemoveJournal(const std::string& path) noexcept
{
    std::error_code ec;
    fs::remove(path, ec);
    FlushFolder(fs::path(path).parent_path().string());
}

}  // namespace

struct TDataStepJournal::TStepState {
    TReadStep Step;
};

TDataStepJournal::TDataStepJournal(const std::string& journalFolder, TDataStepRecord record)
{
    state_ = std::make_unique<TStepState>();
    TReadStep& step = state_->Step;
    step.Record = std::move(record);
    if (!ServerMode(step.Record.Mode))
        step.FolderId = FolderIdentityOf(step.Record.Folder);
    step.Workstation = GetPCName();
    step.Own = true;
    lock_ = WriteNewWorkJournal(journalFolder, JournalPrefix, JournalSuffix,
                                LinesOf(step.Record, step.FolderId, step.Workstation), path_);
}

TDataStepJournal::~TDataStepJournal()
{
    TReadJournal journal{path_, {}, {}, std::move(lock_), {}};
    bool settled = false;
    try {
        settled = Settle(journal, state_->Step).Done;
    } catch (...) {
    }
    if (settled)
        RemoveJournal(path_);
    // Otherwise the journal stays, unlocked with the descriptor, for the
    // next start or data selection to settle.
}

bool TDataStepJournal::Append(const std::string& line) noexcept
{
    return AppendAll({line}).empty();
}

std::string TDataStepJournal::AppendAll(const std::vector<std::string>& lines) noexcept
{
    try {
        // A line the journal's reader would refuse (a name with a line
        // break, a journal grown past its size) is never written: the step
        // stops.
        std::size_t bytes = 0;
        for (const std::string& line : lines) {
            if (std::any_of(line.begin(), line.end(),
                            [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); }))
                return "記録に改行などの制御文字は書き込めません。";
            bytes += line.size() + 1;
        }
        struct stat st {};
        if (::fstat(lock_.Get(), &st) != 0)
            return "処理の記録を確認できません。(" + std::string(std::strerror(errno)) + ")";
        if (static_cast<std::size_t>(st.st_size) + bytes > DataStepJournalMaxBytes)
            return "処理の記録が上限の " + std::to_string(DataStepJournalMaxBytes) + " バイトを超えます（" +
                   std::to_string(static_cast<std::size_t>(st.st_size) + bytes) + " バイト）。";
        AddWorkJournalLines(lock_.Get(), path_, lines);
        return {};
    } catch (const std::exception& e) {
        return std::string("処理の記録を書き込めません。(") + e.what() + ")";
    } catch (...) {
        return "処理の記録を書き込めません。";
    }
}

bool TDataStepJournal::MarkKeptWhole() noexcept
{
    if (!state_->Step.Kept)
        state_->Step.Kept = Append(KeptLine);
    return state_->Step.Kept;
}

void TDataStepJournal::MarkDone() noexcept
{
    // A line that does not reach the disk leaves the step before it: a
    // later start then puts the data back, the safe reading.
    if (!state_->Step.Done)
        state_->Step.Done = Append(DoneLine);
}

bool TDataStepJournal::FolderMade() noexcept
{
    const std::optional<TFileIdentity> made = FolderIdentityOf(state_->Step.Record.Folder);
    if (!made || !Append(std::string(MadeEvent) + " " + IdentityText(*made)))
        return false;
    state_->Step.Made = made;
    return true;
}

bool TDataStepJournal::Staged(const std::string& folder) noexcept
{
    const std::optional<TFileIdentity> id = FolderIdentityOf(folder);
    if (!id || !Append(std::string(StagedEvent) + " " + IdentityText(*id) + " " + folder))
        return false;
    state_->Step.StagedId = id;
    state_->Step.Staged = folder;
    return true;
}

std::string TDataStepJournal::EntriesPlanned(const std::string& staged, const std::string& aside,
                                             const std::vector<TPasteEntry>& entries) noexcept
{
    try {
        const std::optional<TFileIdentity> asideId = FolderIdentityOf(aside);
        if (!asideId)
            return "貼り付け先のデータを退避するフォルダを確認できません。\r" + aside;
        std::vector<std::string> lines{std::string(SetAsideEvent) + " " + IdentityText(*asideId) + " " + aside};
        std::vector<TReadStep::TEntry> recorded;
        lines.reserve(entries.size() + 1);
        recorded.reserve(entries.size());
        for (const TPasteEntry& entry : entries) {
            const std::string path = (fs::path(staged) / entry.Path).string();
            if (std::any_of(entry.Path.begin(), entry.Path.end(),
                            [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); }))
                return "名前に改行などの制御文字が含まれているため記録できません。\r" + entry.Path;
            std::error_code ec;
            const fs::file_status status = fs::symlink_status(path, ec);
            if (fs::is_symlink(status))
                return "シンボリックリンクは貼り付けられません。\r" + entry.Path;
            const std::optional<TFileIdentity> id =
                fs::is_directory(status) ? FolderIdentityOf(path) : FileIdentityOf(path);
            if (!id)
                return "貼り付けるデータを確認できません。\r" + entry.Path;
            lines.push_back(std::string(entry.Replaces ? ReplacingEvent : AddingEvent) + " " + IdentityText(*id) + " " +
                            entry.Path);
            recorded.push_back(
                {*id, entry.Path, entry.Replaces ? TReadStep::TStood::Something : TReadStep::TStood::Nothing});
        }
        if (const std::string why = AppendAll(lines); !why.empty())
            return "貼り付けるファイルとフォルダ（" + std::to_string(entries.size()) + " 件）を記録できません。\r" +
                   why;
        state_->Step.SetAsideId = asideId;
        state_->Step.SetAside = aside;
        std::vector<TReadStep::TEntry>& known = state_->Step.Entries;
        known.insert(known.end(), std::make_move_iterator(recorded.begin()), std::make_move_iterator(recorded.end()));
        return {};
    } catch (const std::exception& e) {
        return std::string("貼り付けるファイルとフォルダを記録できません。(") + e.what() + ")";
    }
}

bool TDataStepJournal::Swapped() noexcept
{
    state_->Step.Swapped = Append(SwappedEvent);
    return state_->Step.Swapped;
}

bool TDataStepJournal::Restoring(const std::string& file) noexcept
{
    const std::string folder = fs::path(file).parent_path().string();
    const std::optional<TFileIdentity> id = FolderIdentityOf(folder);
    if (!id || !Append(std::string(RestoringEvent) + " " + IdentityText(*id) + " " + folder))
        return false;
    state_->Step.RestoringId = id;
    state_->Step.Restoring = folder;
    return true;
}

bool TDataStepJournal::PutRestoredInPlace(const std::string& restoring, const std::string& dataFile) noexcept
{
    const std::optional<TFileIdentity> id = FileIdentityOf(restoring);
    if (!id || !Append(std::string(RestoredEvent) + " " + IdentityText(*id))) {
        const int error = id ? errno : ENOENT;
        DropRestoring(restoring);
        errno = error;
        return false;
    }
    state_->Step.RestoredId = id;
    return ::PutRestoredInPlace(restoring, dataFile);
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

std::string NewOwnFolderBeside(const std::string& folder, std::string_view head)
{
    std::string pattern = (fs::path(folder).parent_path() / (std::string(head) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw fs::filesystem_error("cannot make a folder beside", folder,
                                   std::error_code(errno, std::generic_category()));
    return pattern;
}

std::string NewRestoringName(const std::string& folder)
{
    std::string own = IncludePathDelim(folder) + std::string(RestoringHead) + "XXXXXX";
    if (::mkdtemp(own.data()) == nullptr)
        throw fs::filesystem_error("cannot make a folder in", folder, std::error_code(errno, std::generic_category()));
    // The engine makes the file itself, under the data file's own name: what
    // opens data by its folder opens it there.
    return own + "/" + fs::path(DataDbFileOfFolder(folder)).filename().string();
}

bool PutRestoredInPlace(const std::string& restoring, const std::string& dataFile) noexcept
{
    const bool put = filetree::RenameNoReplace(restoring, dataFile);
    const int error = errno;
    DropRestoring(restoring);
    errno = error;
    return put;
}

void DropRestoring(const std::string& restoring) noexcept
{
    std::error_code ec;
    fs::remove_all(fs::path(restoring).parent_path(), ec);
    FlushFolder(fs::path(restoring).parent_path().parent_path().string());
}

namespace {

bool SettleLeftSteps(TJournalsRead read, const std::string& folder)
{
    bool settledAll = read.AllSound;
    for (TReadJournal& journal : read.Left) {
        std::string problem;
        const std::optional<TReadStep> step = ReadStep(journal.Record, journal.Events, problem);
        if (!step)
            continue;  // the reader checked the form already
        // A paste journals the real folder of one reached through a link.
        if (!folder.empty() &&
            fs::path(step->Record.Folder).lexically_normal() != fs::path(folder).lexically_normal() &&
            filetree::Canonical(step->Record.Folder) != filetree::Canonical(folder))
            continue;
        TSettled settled;
        try {
            settled = Settle(journal, *step);
        } catch (const std::exception&) {
            settled = {};
        }
        if (!settled.Refusal.empty()) {
            RefuseWorkJournal(read.Refused, journal, settled.Refusal, StepForm().Describe(LinesOfJournal(journal)));
            settledAll = false;
            continue;
        }
        if (!settled.Done) {
            settledAll = false;
            continue;
        }
        RemoveJournal(journal.Path);
        if (!settled.Told.empty())
            Tell(settled.Told);
    }
    read.Refused.Tell();
    return settledAll;
}

}  // namespace

bool RecoverInterruptedDataSteps(const std::string& journalFolder, const TJournalScope& scope,
                                 const std::string& folder)
{
    return SettleLeftSteps(ReadWorkJournals(journalFolder, StepForm(), scope), folder);
}

bool RecoverInterruptedDataSteps(const TRecoveryListing& listing, const TJournalScope& scope)
{
    return SettleLeftSteps(ReadWorkJournals(listing.WorkFolder(), listing.WorkNames(), StepForm(), scope), {});
}
