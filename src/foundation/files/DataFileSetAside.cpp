#include "foundation/files/DataFileSetAside.h"

#include "foundation/files/FileTree.h"
#include "foundation/files/WorkJournal.h"
#include "foundation/hooks/UserMessage.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* JournalPrefix = "qhzaside-";
constexpr const char* JournalSuffix = ".journal";

std::string FolderOf(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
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
    try {
        ShowUserMessage("中断された「" + step + "」の処理前のデータを元に戻せませんでした。\r" +
                            "処理前のデータは次のファイルに残してあります。\r" + kept + "\r" + reason,
                        TMsgDlgType::mtError);
    } catch (...) {
    }
}

}  // namespace

TDataFileSetAside::TDataFileSetAside(const std::string& journalFolder, std::string dataFile, std::string keptFile,
                                     const std::string& stepName, TBy by)
    : dataFile_(std::move(dataFile)), keptFile_(std::move(keptFile)), step_(stepName)
{
    if (!RecoverSetAsideData(journalFolder, dataFile_))
        throw std::runtime_error("the data of an interrupted step is still in " + keptFile_);
    // A kept file that no journal names was done with by an earlier step.
    std::error_code ec;
    fs::remove(keptFile_, ec);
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
    DropJournal();
    std::error_code ec;
    fs::remove(keptFile_, ec);
}

bool TDataFileSetAside::PutBack() noexcept
{
    finished_ = true;
    try {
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

bool RecoverSetAsideData(const std::string& journalFolder, const std::string& dataFile)
{
    bool recovered = true;
    for (TLeftJournal& journal : LeftWorkJournals(journalFolder, JournalPrefix, JournalSuffix)) {
        const std::vector<std::string>& lines = journal.Lines;
        // A journal cut short never reached the disk whole, so its step set
        // nothing aside.
        if (lines.size() < 3) {
            RemoveJournal(journal.Path);
            continue;
        }
        const std::string& data = lines[0];
        const std::string& kept = lines[1];
        const std::string& step = lines[2];
        if (!dataFile.empty() && !SameFile(data, dataFile))
            continue;
        std::error_code ec;
        if (!fs::exists(kept, ec)) {
            RemoveJournal(journal.Path);
            continue;
        }
        try {
            MoveWithin(kept, data);
        } catch (const std::exception& e) {
            TellNotPutBack(step, kept, e.what());
            recovered = false;
            continue;
        }
        RemoveJournal(journal.Path);
        try {
            ShowUserMessage("「" + step + "」が中断されていたため、処理前のデータに戻しました。\r" + data,
                            TMsgDlgType::mtInformation);
        } catch (...) {
        }
    }
    return recovered;
}
