#include "foundation/companydata/DataShareTransfer.h"

#include "foundation/companydata/DataInfomation.h"

#include "foundation/errors/ErrorHandling.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/files/FolderOps.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/SystemDef.h"
#include "platform/NetworkDrive.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const ShareUnreachable =
    "共有サーバーが起動していない、接続が切断されている \rまたは 共有サーバー上のデータ領域が削除された可能性があります。\r"
    "処理を中止します。";

constexpr const char* StagedSuffix = ".storing";

// Taken out by another operator, or being written by another store.
bool HeldByAnother(const TDataInfomationRec& rec)
{
    const bool takenByAnother =
        rec.SHARE_STATUS == ShareStatusTakenOut && rec.SHARE_OPCODE != 0 && rec.SHARE_OPCODE != SystemDef.OPCODE;
    const bool beingWritten = rec.STATUS == DataStatusPasting && rec.OPCODE != 0 && rec.OPCODE != SystemDef.OPCODE;
    return takenByAnother || beingWritten;
}

bool FolderExists(const std::string& folder)
{
    std::error_code ec;
    try {
        return fs::is_directory(netdrive::ResolvePath(folder), ec);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool TDataShareTransfer::CopyDataSetWhole(const std::string& from, const std::string& to)
{
    // Every file is first copied beside its target under a name of its own
    // and only renamed over it once all of them are there: a copy that fails
    // on the way leaves the target's data as it was, and no part of the data
    // set under the data's names.
    const std::string pattern = fs::path(DataDbFileName).replace_extension(".*").string();
    const std::string failed =
        "\"" + IncludePathDelim(from) + pattern + "\" を \"" + to + "\" へ複写できませんでした。";
    const fs::path source(netdrive::ResolvePath(from));
    const fs::path target(netdrive::ResolvePath(to));
    const std::string stem = fs::path(DataDbFileName).stem().string() + ".";
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(stem, 0) == 0 && !name.ends_with(StagedSuffix))
            files.push_back(entry.path().filename());
    }
    if (ec || files.empty()) {
        // What cannot be read is no cause the target's place can act on.
        const std::error_code why = ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory);
        ShowErrorMessage(failed, why.message(), TMsgDlgType::mtError);
        return false;
    }
    std::sort(files.begin(), files.end());
    std::vector<fs::path> staged;
    auto discard = [&staged, &failed](const std::error_code& cause, const std::string& detail) {
        std::error_code ignored;
        for (const fs::path& file : staged)
            fs::remove(file, ignored);
        ShowErrorMessage(LedByKnownCause(cause, failed), detail, TMsgDlgType::mtError);
        return false;
    };
    fs::create_directories(target, ec);
    for (const fs::path& name : files) {
        const fs::path aside = target / (name.string() + StagedSuffix);
        staged.push_back(aside);
        std::error_code writeCause;
        if (!CopyFileEx((source / name).string(), aside.string(), writeCause))
            return discard(writeCause, writeCause ? writeCause.message() : (source / name).string());
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        fs::rename(staged[i], target / files[i], ec);
        if (ec)
            return discard(ec, ec.message());
    }
    return true;
}

bool TDataShareTransfer::CopyDataFiles(const std::string& from, const std::string& to)
{
    // Every file of the data: the database and its companions of the same name.
    const std::string pattern = fs::path(DataDbFileName).replace_extension(".*").string();
    return ShellCopyEx(IncludePathDelim(from) + pattern, to, FO_COPY);
}

int TDataShareTransfer::PutShareFiles(const std::string& shareFolder, const std::string& localFolder, int silent)
{
    if (shareFolder.empty() || localFolder.empty())
        return 0;
    // The share belongs to whoever took it out: a store by anybody else, or
    // one while another store is writing, would put one operator's work over
    // the other's.
    if (info_.ReadDataIni(shareFolder, info_.DataInfoRec) && HeldByAnother(info_.DataInfoRec))
        return -1;
    // A mark that cannot be written in an area that is there (a full disk,
    // no right to write) is no sign of a deleted area: the copy below meets
    // the same cause and says it first.
    if (!info_.SetDataStatus(shareFolder, DataStatusPasting) && !FolderExists(shareFolder) && silent != 1)
        ShowUserMessage(
            "共有サーバー上のデータ領域が削除された可能性があります。\r"
            "現在の領域設定情報でデータ領域を作成します。",
            TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
    const bool copied = CopyDataSetWhole(localFolder, shareFolder);
    info_.SetDataStatus(localFolder, DataStatusFree);
    info_.SetDataStatus(shareFolder, DataStatusFree);
    if (copied) {
        info_.SetShareStatus(localFolder, ShareStatusFree);
        info_.SetShareStatusIfChanged(shareFolder, ShareStatusFree);
        return 1;
    }
    // The data stays taken out on both sides until a put-back succeeds.
    info_.SetShareStatus(localFolder, ShareStatusTakenOut);
    info_.SetShareStatusIfChanged(shareFolder, ShareStatusTakenOut);
    return 0;
}

int TDataShareTransfer::GetShareFiles(const std::string& shareFolder, const std::string& localFolder, int silent)
{
    if (shareFolder.empty() || localFolder.empty())
        return 0;
    bool made = false;
    try {
        made = ForceDir(localFolder);
    } catch (const std::exception&) {
        made = false;
    }
    if (!made) {
        if (silent != 1)
            ShowUserMessage("\"" + localFolder + "\"の作成に失敗しました。", TMsgDlgType::mtWarning,
                            {TMsgDlgBtn::mbYes});
        return 0;
    }
    info_.ReadDataIni(shareFolder, info_.DataInfoRec);
    if (info_.DataInfoRec.STATUS == DataStatusDamaged) {
        if (silent != 1)
            throw std::runtime_error(
                "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
                "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。");
        return -1;
    }
    const bool shareExists = FolderExists(shareFolder);
    if (info_.DataInfoRec.SHARE_STATUS == ShareStatusTakenOut) {
        // Somebody has it out already: a copy to look at, without the mark.
        if (shareExists)
            CopyDataFiles(shareFolder, localFolder);
        else if (silent != 1)
            throw std::runtime_error(ShareUnreachable);
        return -1;
    }
    if (!shareExists) {
        if (silent != 1)
            throw std::runtime_error(ShareUnreachable);
        return 0;
    }
    info_.SetDataStatus(shareFolder, DataStatusPasting);
    const bool copied = CopyDataSetWhole(shareFolder, localFolder);
    info_.SetDataStatus(shareFolder, DataStatusFree);
    // Only data that arrived whole is marked taken out: a copy that failed
    // leaves the share free for everybody and nothing here claiming it.
    if (!copied)
        return 0;
    info_.SetDataStatus(localFolder, DataStatusFree);
    info_.SetShareStatus(localFolder, ShareStatusTakenOut);
    info_.SetShareStatusIfChanged(shareFolder, ShareStatusTakenOut);
    return 1;
}
