/*
 * Carries out the server-area operations of the data list: copying one area's data onto another,
 * adding an empty area and deleting an area's data. Copy and paste are two calls that share copy_.
 * CopyStep records the source, journals it and marks it copying. A later PasteStep uses that
 * record and always resets it through CancelCopy, whatever the outcome. Paste checks the target,
 * marks it pasting, swaps the folder contents in, rewrites the target's information from the
 * source row and copies merged child rows.
 */
#include "dataselect/flows/ServerAreaOps.h"

#include "dataselect/CloudShareIO.h"
#include "dataselect/DataListRecords.h"
#include "dataselect/DataSentakuServerList.h"
#include "dataselect/flows/CloudSharePanels.h"
#include "dataselect/flows/DataCopySource.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/DataFolderRemoval.h"
#include "dataselect/flows/DataFolderForeign.h"
#include "dataselect/flows/DataFolderGuard.h"
#include "dataselect/flows/DataOverwriteCheck.h"
#include "dataselect/flows/FolderContentsReplace.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/data/DataModule.h"
#include "foundation/files/FolderOps.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/text/StringUtils.h"
#include "platform/NetworkDrive.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* PasteWord = "貼り付け";
// The steps as the next start names them when they never ended.
constexpr const char* CopyStepName = "データのコピー";
constexpr const char* PasteStepName = "データの貼り付け";
constexpr const char* JournalFailed = "データのコピーに失敗しました。\r処理の記録を書き込めませんでした。";
constexpr const char* DeleteFailed = "データの削除に失敗しました。\r削除処理を中止しました。";
// These are the states as SetState writes them and ReadFolderState returns them. A copy source
// must be free, and only free or damaged areas may be pasted onto or deleted.
constexpr std::uint8_t StateFree = 1;
constexpr std::uint8_t StateCopying = 6;
constexpr std::uint8_t StatePasting = 7;
constexpr std::uint8_t StateDamaged = 10;

// Whether inner lies inside outer (below it, not outer itself).
bool Contains(const std::string& outer, const std::string& inner)
{
    // The delimiter is appended before comparing, so a folder named "ab" beside "a" is not inside
    // "a". The size check excludes the outer folder itself.
    const std::string prefix = IncludePathDelim(outer);
    return inner.size() > prefix.size() && inner.compare(0, prefix.size(), prefix) == 0;
}

std::string LowerAscii(std::string text)
{
    // The cast to unsigned char keeps bytes above 127, such as those of multi-byte names, from
    // reaching tolower as negative values.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TDataInfomation Information(db::ConnectionMode mode)
{
    TDataInfomation info;
    info.ConnectionMode = db::ModeNumber(mode);
    return info;
}

}  // namespace

// There are three outcomes. Nullopt means no journal could be written and the step must stop. An
// engaged null pointer means server mode, where nothing is journaled. Otherwise the journal itself
// is returned.
std::optional<std::unique_ptr<TDataStepJournal>> TServerAreaOps::JournalMark(TDataStepRecord record)
{
    // The server modes keep no state in an area's folder.
    if (facts_.ServerMode())
        return std::unique_ptr<TDataStepJournal>();
    record.Mode = db::ModeNumber(facts_.Mode);
    std::unique_ptr<TDataStepJournal> journal = JournalDataStepOrTell(facts_.TempDir, std::move(record), JournalFailed);
    if (!journal)
        return std::nullopt;
    return journal;
}

void TServerAreaOps::SetState(const std::string& folder, std::uint8_t state)
{
    Information(facts_.Mode).SetDataStatus(folder, state);
}

// An area with no data file counts as free, or gives 0 after a warning when warn is set. Free and
// damaged states return silently; any other state is shown to the operator when show is set, with
// the operator taken from list_.Info after the read above.
std::uint8_t TServerAreaOps::CheckFolderState(const std::string& folder, bool warn, bool show)
{
    const std::uint8_t state = list_.ReadFolderState(folder);
    if (!HoldsDataFile(folder)) {
        if (warn) {
            ShowUserMessage("このフォルダには財務データがありません。\r", TMsgDlgType::mtWarning);
            return 0;
        }
        return StateFree;
    }
    if (!show || state == StateFree || state == StateDamaged)
        return state;
    TDataSentakuNotice notice;
    notice.Caption = "選択データの状態";
    notice.LabelText = "このデータは" + GetDataStatusName(state) + "のため処理が行えません。";
    notice.Lines = {"【データフォルダ】",
                    "　" + folder,
                    "",
                    "【オペレータ】",
                    "　" + std::to_string(facts_.OperatorNumber(list_.Info.OPCODE)),
                    "",
                    "【オペレータ名】",
                    "　" + list_.Info.OPERATOR};
    screen_.ShowNotice(notice);
    return state;
}

// Pending is cleared first, so any refusal leaves nothing to paste. It is set only once the
// journal and the copying mark are in place, and a journal failure resets the whole copy record.
bool TServerAreaOps::CopyStep(std::int32_t areaIndex)
{
    TDataSentakuRec* area = list_.Area(areaIndex);
    copy_.Pending = false;
    if (!area)
        return false;
    std::string received;
    // A cloud area is first received into a local folder, and the paste later reads from there
    // instead of from the area's folder.
    if (IsCloudArea(area->Data) && !ReceiveCloudCopy(area->Data, received))
        return false;
    if (CheckFolderState(area->Data.PASNAME, true, true) != StateFree)
        return false;
    copy_.SourceFolder = ExcludePathDelim(area->Data.PASNAME);
    copy_.SourceRow = area->Data;
    copy_.NewName = CopyNameOf(area->Data.ENTTEXT);
    copy_.SourceIndex = areaIndex;
    copy_.CloudFolder = received;
    // The journal names the folder resolved through the network drive, while the state mark is set
    // on the folder as the row lists it.
    auto journal = JournalMark({.StepName = CopyStepName,
                                .Folder = netdrive::ResolvePath(copy_.SourceFolder),
                                .Status = StateCopying,
                                .Kind = TDataStepKind::Copy});
    if (!journal) {
        copy_ = TAreaCopyState{};
        return false;
    }
    copy_.Journal = std::move(*journal);
    SetState(copy_.SourceFolder, StateCopying);
    copy_.Pending = true;
    return true;
}

bool TServerAreaOps::ReceiveCloudCopy(TDataListRec& row, std::string& received)
{
    received.clear();
    // Without a cloud data interface, the copy goes ahead as for any other area, with nothing
    // received.
    ICloudShareData* data = cloud_.Access.Data ? cloud_.Access.Data() : nullptr;
    if (!data)
        return true;
    // The cloud area is known only to the copy of the area this computer
    // took; without one there is nothing to receive it through.
    TDataSentakuServerList(list_.Store())
        .GetServerLocalFolder(row.PASNAME, static_cast<std::uint8_t>(row.GASSAN), row.LOCALPATH);
    // The lookup writes into the listed row's own LOCALPATH, so the area row keeps that path
    // afterwards.
    if (row.LOCALPATH.empty())
        return false;
    // The release runs only after the receive answered 0. CloudStepStops judges whichever answer
    // came last.
    std::int32_t answer = 1;
    {
        const TPanelsDisabledMeanwhile disabled(cloud_.Access);
        answer = data->ReceiveCloudShareDataForServer(row.LOCALPATH);
        // The receive marked the cloud area in use; the copy only reads it.
        if (answer == 0)
            answer = data->ReleaseCloudShareArea(row.LOCALPATH);
    }
    if (CloudStepStops(answer))
        return false;
    received = ExcludePathDelim(data->CloudReceiveFolder());
    return true;
}

void TServerAreaOps::TakeReceivedCopy(const std::string& folder)
{
    if (!cloud_.Company)
        return;
    ICompanyDataLink& company = *cloud_.Company;
    // The copy's setting is cleared on the copy itself, never on data some
    // earlier step left open.
    if (company.Connected())
        company.Disconnect("", false, false);
    // After clearing, the copy is opened once and closed again. A copy that will not connect is
    // passed on as received.
    TCloudShareIO(company, facts_.Mode).ClearSetting(cloud_.Host, folder);
    if (company.Connect(cloud_.Host, folder, true))
        company.Disconnect(folder, true, false);
}

void TServerAreaOps::CancelCopy()
{
    // The source is set free only if CopyStep got as far as recording it. Resetting copy_ also
    // drops the journal it held.
    if (!copy_.SourceFolder.empty())
        SetState(copy_.SourceFolder, StateFree);
    copy_ = TAreaCopyState{};
}

// Pasting an area onto itself is a cancel, not an error. CancelCopy runs exactly once on every
// path, including an exception from Paste, so a second paste needs a new CopyStep.
TPasteResult TServerAreaOps::PasteStep(std::int32_t areaIndex)
{
    copy_.Pending = false;
    TDataSentakuRec* target = list_.Area(areaIndex);
    TPasteResult result = TPasteResult::Refused;
    if (target && ExcludePathDelim(target->Data.PASNAME) == copy_.SourceFolder) {
        result = TPasteResult::Cancelled;
    } else if (target) {
        try {
            result = Paste(*target);
        } catch (...) {
            CancelCopy();
            throw;
        }
    }
    CancelCopy();
    return result;
}

TPasteResult TServerAreaOps::Paste(TDataSentakuRec& target)
{
    TDataListRec& row = target.Data;
    const std::string folder = ExcludePathDelim(row.PASNAME);
    if (!IsDataFolderPlace(folder, facts_)) {
        ShowUserMessage("このフォルダはデータフォルダではないため貼り付けは行えません。", TMsgDlgType::mtWarning);
        return TPasteResult::Refused;
    }
    if (IsCloudArea(row)) {
        ShowUserMessage("クラウドシェアデータのため貼り付け処理は行えません。", TMsgDlgType::mtInformation);
        return TPasteResult::Refused;
    }
    // Reading with show set tells the operator why a busy target is refused. Damaged targets go on
    // without the data comparison, after a confirmation.
    const std::uint8_t state = CheckFolderState(folder, false, true);
    if (state != StateFree && state != StateDamaged)
        return TPasteResult::Refused;
    const auto progress = screen_.OpenProgress("コピー中", "データのコピー中…", false);
    if (state == StateDamaged) {
        if (ShowUserMessage("このデータは破損データのため、データ間の照合チェックは行わずにコピーを行います。\r"
                            "よろしいですか？",
                            TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) != mrOk)
            return TPasteResult::Refused;
    } else if (CompareDataInfo(PasteWord, copy_.SourceFolder, folder) != 1) {
        return TPasteResult::Refused;
    }
    // Checked before the target is marked: a refusal here must not leave
    // it "pasting" for every operator.
    if (Contains(copy_.SourceFolder, folder)) {
        ShowUserMessage("貼付先にコピー元のパスが含まれています。処理を中断します。", TMsgDlgType::mtError);
        return TPasteResult::Refused;
    }
    // The area's folder as the paste works in it and journals it.
    const std::string place = PasteFolderOf(netdrive::ResolvePath(folder));
    const auto journal =
        JournalMark({.StepName = PasteStepName, .Folder = place, .Status = StatePasting, .Kind = TDataStepKind::Paste});
    if (!journal)
        return TPasteResult::Refused;
    SetState(folder, StatePasting);
    std::string from = copy_.SourceFolder;
    // For a cloud source, the area is freed at once because the paste reads from the received
    // folder instead.
    if (!copy_.CloudFolder.empty()) {
        SetState(copy_.SourceFolder, StateFree);
        from = copy_.CloudFolder;
        TakeReceivedCopy(from);
    }

    // The data is copied beside the target and put in its place only when
    // all of it arrived: a failed copy leaves the target's data and
    // information as they were.
    const TContentsReplaced pasted = ReplaceFolderContents(from, place, journal->get());
    // A failed replace sets the target free again, and nothing further is written to it.
    if (!pasted.Done) {
        SetState(folder, StateFree);
        ShowUserMessage(PasteFailureText(pasted), TMsgDlgType::mtError);
        return TPasteResult::Failed;
    }
    // In server mode the journal is an empty pointer, so there is nothing to mark.
    if (*journal)
        (*journal)->MarkDone();
    // A merged target's child rows belong to its replaced data. They are dropped from the area and
    // from the server list before any of the source's are copied in.
    if (row.GASSAN == 1 || row.GASSAN == 2) {
        target.Children.clear();
        target.ChildCount = 0;
        TDataSentakuServerList(list_.Store()).DeleteServerDataListChildRecord(row, true);
    }

    SetState(folder, StateFree);
    // The information copied over from the source is read back and given the source row's name,
    // code, locks and merged kind, along with the copy's new list name.
    TDataInfomation info = Information(facts_.Mode);
    TDataInfomationRec rec;
    info.ReadDataIni(folder, rec);
    rec.SHOUGOU = copy_.SourceRow.SHOUGOU;
    rec.CODE = copy_.SourceRow.DATACODE;
    rec.UPDATE_LOCK = static_cast<std::uint8_t>(copy_.SourceRow.UPDATE_LOCK);
    rec.GASSANKBN = static_cast<std::uint8_t>(copy_.SourceRow.GASSAN);
    rec.READ_ONLY = static_cast<std::uint8_t>(copy_.SourceRow.READ_ONLY);
    rec.DATALISTNAME = copy_.NewName;
    info.WriteDataInfo(folder, "DATAINFO", rec);
    // The update lock and the read-only mark are read back from the state
    // part: the copied file there holds the source's own, not its row's.
    info.WriteDataIniValue(folder, "DATASTS", false, std::int64_t{rec.UPDATE_LOCK}, "UPDATE_LOCK");
    info.WriteDataIniValue(folder, "DATASTS", false, std::int64_t{rec.READ_ONLY}, "READ_ONLY");
    info.SetShareStatus(folder, 1);

    list_.ReadFolderState(folder);
    list_.FillFromInfo(row);
    // The row is filled from the information just written, and its status is cleared before the
    // area row is saved.
    row.DATA_STATUS = 0;
    list_.SaveArea(row);
    // A distributed target (kind 10) gets no child rows.
    if (row.GASSAN != 10)
        CopyChildRows(target);
    return TPasteResult::Pasted;
}

void TServerAreaOps::CopyChildRows(TDataSentakuRec& target)
{
    // Children are copied only when the source was merged both at copy time and as the area stands
    // now. Each child takes the target's REC, and the source folder in its path is replaced by the
    // target's; for example, with source "…A" and target "…B", child "…A/001" becomes "…B/001".
    // ChildCount follows the list and is 0 when none were copied.
    target.Children.clear();
    const TDataSentakuRec* source = list_.Area(copy_.SourceIndex);
    const auto merged = [](std::int32_t kind) { return kind == 1 || kind == 2; };
    if (source && merged(copy_.SourceRow.GASSAN) && merged(source->Data.GASSAN)) {
        for (TDataListRec child : source->Children) {
            child.REC = target.Data.REC;
            child.PASNAME = ReplaceAll(child.PASNAME, copy_.SourceFolder, ExcludePathDelim(target.Data.PASNAME));
            TDataSentakuServerList(list_.Store()).UpdateServerDataListRecord(child, 0, true);
            target.Children.push_back(child);
        }
    }
    target.ChildCount = static_cast<std::int32_t>(target.Children.size());
}

std::int32_t TServerAreaOps::CompareDataInfo(const std::string& word, const std::string& source,
                                             const std::string& target)
{
    // Returns 1 to go on and 0 to stop. An empty path stops with a warning that names the
    // operation through word.
    if (source.empty()) {
        ShowUserMessage(word + "処理元のデータパスが不正です。\r", TMsgDlgType::mtWarning);
        return 0;
    }
    if (target.empty()) {
        ShowUserMessage(word + "処理先のデータパスが不正です。\r", TMsgDlgType::mtWarning);
        return 0;
    }
    std::error_code ec;
    // A missing target folder is made and needs no comparison. A target without a data file also
    // goes ahead unchecked.
    if (!fs::is_directory(netdrive::ResolvePath(target), ec)) {
        ForceDir(target);
        return 1;
    }
    if (!HoldsDataFile(target))
        return 1;
    TDataInfomation info = Information(facts_.Mode);
    TDataInfomationRec from, to;
    info.ReadDataIni(source, from);
    info.ReadDataIni(target, to);
    return CompareDataInfoOnScreen(screen_, word, from, to, facts_.Mode) ? 1 : 0;
}

std::string TServerAreaOps::NewAreaName()
{
    std::string name;
    TDataSentakuServerList(list_.Store()).GetNewServerFolderName(list_.AreaRoot(), 1, name);
    return name;
}

TAddAreaResult TServerAreaOps::AddDataArea(const std::string& typed, std::string& folder)
{
    // folder is cleared first but set before the later checks, so a refusal after that point still
    // leaves the tried path in it.
    folder.clear();
    if (list_.Areas().size() >= static_cast<std::size_t>(MaxAreas)) {
        ShowUserMessage("これ以上の領域追加は行えません。(最大" + std::to_string(MaxAreas) + "件)",
                        TMsgDlgType::mtWarning);
        return TAddAreaResult::Refused;
    }
    // The typed name is lowered (ASCII letters only) and passed through TrimZen, so "Data1"
    // becomes the folder "data1" under the area root.
    const std::string name = TrimZen(LowerAscii(typed));
    if (name.empty())
        return TAddAreaResult::Refused;
    folder = list_.AreaRoot() + "/" + name;
    if (!IsDataFolderPlace(folder, facts_)) {
        ShowUserMessage("このフォルダはデータフォルダとして登録できません。", TMsgDlgType::mtWarning);
        return TAddAreaResult::Refused;
    }
    std::error_code ec;
    // An existing folder is refused rather than reused. ForceDir failing or throwing is reported
    // the same way.
    if (fs::exists(netdrive::ResolvePath(folder), ec)) {
        ShowUserMessage("\"" + folder + "\"は既に作成されています。", TMsgDlgType::mtWarning);
        return TAddAreaResult::Refused;
    }
    bool made = false;
    try {
        made = ForceDir(folder);
    } catch (const std::exception&) {
        made = false;
    }
    if (!made) {
        ShowUserMessage("\"" + folder + "\"の作成に失敗しました。", TMsgDlgType::mtWarning);
        return TAddAreaResult::Refused;
    }
    TDataSentakuRec area;
    TServerAreaList::MakeEmptyArea(area.Data);
    area.Data.ENTTEXT = NewAreaText;
    area.Data.DISPNAME = NewAreaText;
    area.Data.PASNAME = folder;
    list_.SaveArea(area.Data);
    return TAddAreaResult::Added;
}

bool TServerAreaOps::DeleteData(std::int32_t areaIndex, bool report)
{
    TDataSentakuRec* area = list_.Area(areaIndex);
    if (!area)
        return false;
    const TDataListRec row = area->Data;
    // The area is a drive-letter path: it is judged, and its files are
    // reached, where the drive leads.
    std::string folder;
    std::vector<std::string> children;
    // Resolving can throw. The failure is told only when report is set, and then nothing is
    // removed. Children are gathered only for merged data, each resolved like the area.
    try {
        folder = netdrive::ResolvePath(row.PASNAME);
        if (IsMergedData(row.GASSAN))
            for (const TDataListRec& child : area->Children)
                children.push_back(netdrive::ResolvePath(child.PASNAME));
    } catch (const std::exception& e) {
        if (report)
            ShowUserMessage(std::string(DeleteFailed) + "\r" + e.what(), TMsgDlgType::mtError);
        return false;
    }
    if (!IsDataFolderPlace(folder, facts_)) {
        ShowUserMessage("このフォルダはデータフォルダではないため削除は行えません。", TMsgDlgType::mtWarning);
        return false;
    }
    if (IsCloudArea(row)) {
        ShowUserMessage("クラウドシェアデータのため削除処理は行えません。", TMsgDlgType::mtInformation);
        return false;
    }
    // The state is checked on the row's own path and the place on the resolved one. Only free or
    // damaged data may be deleted.
    const std::uint8_t state = CheckFolderState(row.PASNAME, false, true);
    if (state != StateFree && state != StateDamaged)
        return false;
    // Books whose period could not be read have none to show (not the
    // calendar's day zero).
    const std::string period = row.KISHU == 0 && row.KIMATU == 0 ? std::string("～") : row.KIKANTEXT;
    const TDataSentakuNotice notice =
        DeleteConsent("選択中のデータを削除します。", row.DISPNAME, period, row.PASNAME, folder, children);
    // Any answer but 1 from the notice leaves everything in place.
    if (screen_.ShowNotice(notice) != 1)
        return false;
    // Into the trash, as the area's data always went: the operator may
    // take it back from there.
    const TDataFolderRemoval removal = RemoveDataFolder(folder, children, TRemovalBy::Trash);
    // The data is deleted once its database went; what else could not go
    // is told with it.
    const bool deleted = removal.DataRemoved;
    if (const std::string left = FolderLeftLine(removal); !left.empty())
        ShowUserMessage(left, TMsgDlgType::mtInformation);
    // The list is queried again after any removal attempt, whether or not the data went.
    list_.Query(true);
    list_.Query(false);
    // The failure is told only when report is set, and it uses the first of the removal's failure
    // texts.
    if (!deleted && report)
        ShowUserMessage(std::string(DeleteFailed) + "\r" + removal.Failed.front(), TMsgDlgType::mtError);
    return deleted;
}
