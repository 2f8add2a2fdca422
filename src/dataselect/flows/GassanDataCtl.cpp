/*
 * Keeps the state of a merged data set's folder and its children, reads those children from disk
 * and the data list, and makes new child data. SetGassanPath and SetGassanListEntry clear active_
 * when their value changes; SetGassanActive(true) reloads through LoadGassanChildren, which
 * connects only in stand-alone mode, reads the data's facts and fills gassan_ and children_.
 * MakeBunsanData then makes a child folder, copies the data file into it, empties the copy in
 * AccDataSyokika and registers a child row numbered after the existing children. childFolder_,
 * childCode_ and childInfo_ carry one making across these calls and are cleared when it ends.
 */
#include "dataselect/flows/GassanDataCtl.h"

#include "controlrules/Abort.h"
#include "dataselect/flows/BunsanChildStatements.h"
#include "dataselect/DataFolderRemoval.h"
#include "dataselect/DataListRecords.h"
#include "dataselect/flows/GassanSettings.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/files/FolderOps.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/stores/AccRegStore.h"
#include "platform/db/WorkUnits.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr const char* InitFailed = "分散入力用データの初期化に失敗しました。";
constexpr const char* TooManyFolders = "作成できるフォルダ名は[999]までです。";
constexpr const char* CopyFailed = "分散データへの会計データの複写に失敗しました。";

// The number a sub-folder's name reads as; 0 when it is no number.
std::int32_t NameNumber(const std::string& name)
{
    // More than nine digits gives 0, so stol never exceeds the int32 range (999999999 fits); "007"
    // reads as 7, "12a" as 0.
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<std::int32_t>(std::stol(name));
}

std::string Padded(const char* format, std::int32_t value)
{
    char text[16];
    // Callers pass "%.3d" or "%.2d": 7 gives "007" or "07".
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

std::string Below(const std::string& folder, const std::string& name)
{
    return IncludePathDelim(folder) + name;
}

}  // namespace

// Returns "" for an empty path or one that is no folder; else one step above the highest numbered
// sub-folder, zero padded: with "001", "003" and "abc" and step 1, "004". Throws once that number
// reaches 1000.
std::string NextGassanFolderName(const std::string& folder, std::int32_t step)
{
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return {};
    std::vector<std::string> names;
    GetSubDirList(folder, 1, names);
    std::int32_t highest = 0;
    for (const std::string& name : names)
        highest = std::max(highest, NameNumber(name));
    const std::int32_t next = highest + step;
    if (next >= 1000)
        throw std::runtime_error(TooManyFolders);
    return Padded("%.3d", next);
}

TGassanDataCtl::TGassanDataCtl(db::ConnectionMode mode, std::string host, ICompanyDataLink& company,
                               TGassanFactsReader readFacts)
    : mode_(mode),
      host_(std::move(host)),
      company_(company),
      readFacts_(std::move(readFacts)),
      list_(std::make_unique<TDataSentakuListCtl>())
{
    list_->SetListMode(db::ModeNumber(mode_));
    info_.ConnectionMode = db::ModeNumber(mode_);
}

TGassanDataCtl::~TGassanDataCtl() = default;

void TGassanDataCtl::SetGassanPath(const std::string& folder)
{
    const std::string path = ExcludePathDelim(folder);
    // An unchanged path keeps active_; a new one marks the loaded children stale until
    // SetGassanActive(true).
    if (path == path_)
        return;
    path_ = path;
    active_ = false;
}

void TGassanDataCtl::SetGassanListEntry(std::int32_t rec)
{
    if (rec == rec_)
        return;
    rec_ = rec;
    active_ = false;
}

void TGassanDataCtl::SetGassanActive(bool active)
{
    active_ = active;
    if (active_)
        LoadGassanChildren();
}

void TGassanDataCtl::LoadGassanChildren()
{
    // In any other mode, or without a path, gassan_ and children_ keep what an earlier load left.
    if (path_.empty() || mode_ != db::ConnectionMode::StandAlone)
        return;
    rec_ = list_->GetDataListRecNo(path_);
    TDataListRec row;
    list_->InitDataListRecord(row, path_);
    row.REC = rec_;
    list_->GetDataListRecord(0, row, true);
    netDrive_ = row.NETDRIVE;
    // registeredPath_ is set only for NETDRIVE 1; MakeBunsanData names a share child's row under
    // it.
    registeredPath_ = netDrive_ == 1 ? row.PASNAME : std::string();

    gassan_ = TGassanDataRec{rec_, 0, path_, 0, 0};
    children_.clear();
    medical_ = false;

    // The guard below disconnects, on every return after it, only a connection this call opened;
    // one that stood before is kept.
    const bool wasConnected = company_.Connected();
    if (!company_.Connect(host_, path_, false))
        return;
    struct Disconnect {
        ICompanyDataLink& company;
        bool keep;
        const std::string& folder;
        ~Disconnect()
        {
            if (!keep)
                RunAtEdge([this] { company.Disconnect(folder, true, false); });
        }
    } disconnect{company_, wasConnected, path_};
    // Without a reader or facts, gassan_ keeps count 0 and no children.
    const std::optional<TGassanDataFacts> facts = readFacts_ ? readFacts_() : std::nullopt;
    if (!facts)
        return;
    medical_ = facts->Medical;

    TDataSentakuRec entry;
    entry.Data = row;
    // Kinds 1 and 2 list the numbered sub-folders on disk; any other kind takes its children from
    // the list's rows.
    if (facts->GassanKind == 1 || facts->GassanKind == 2) {
        gassan_.Siten = facts->Siten;
        gassan_.Count = facts->GassanCount;
        ListChildFolders(facts->GassanKind);
        return;
    }
    // Data that does not call itself merged keeps the children its rows
    // name.
    entry.Data.GASSAN = 1;
    list_->GetDataListChildRecord(entry, true);
    for (const TDataListRec& child : entry.Children)
        children_.push_back({child.REC, child.ROWNO, std::string(), MakeLocalDataFolder(child)});
}

// The numbered sub-folders of merged data (and the medical chart's "00"),
// numbered by their order and then by the child rows that name them.
void TGassanDataCtl::ListChildFolders(std::uint8_t kind)
{
    std::vector<std::string> names;
    GetSubDirList(path_, 1, names);
    for (const std::string& name : names) {
        const std::int32_t value = NameNumber(name);
        // Only nonzero numbers count, and "00" only for medical data: "000" or "00" of other data
        // is skipped.
        const bool counts = value > 0 || (medical_ && name == "00");
        if (!counts)
            continue;
        TGassanChildDataRec child;
        child.REC = rec_;
        // A provisional number by disk order, replaced below by the ROWNO of a row naming the same
        // folder by share path or local path.
        child.Number = static_cast<std::int32_t>(children_.size()) + 1;
        // With Siten the folder gets two digits ("5" gives "05"), otherwise three ("7" gives
        // "007").
        if (gassan_.Siten != 0) {
            child.Name = Padded("%.2d", value);
            child.Folder = Below(path_, child.Name);
        } else {
            child.Folder = Below(path_, Padded("%.3d", value));
        }
        children_.push_back(child);
    }
    TDataSentakuRec entry;
    list_->InitDataListRecord(entry.Data, path_);
    entry.Data.REC = rec_;
    entry.Data.GASSAN = kind;
    list_->GetDataListChildRecord(entry, true);
    for (const TDataListRec& row : entry.Children) {
        const std::string local = MakeLocalDataFolder(row);
        for (TGassanChildDataRec& child : children_)
            if (child.Folder == row.PASNAME || child.Folder == local)
                child.Number = row.ROWNO;
    }
}

int TGassanDataCtl::IndexOfGassanChild(const std::string& folder) const
{
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].Folder == folder)
            return static_cast<int>(i);
    return -1;
}

std::int32_t TGassanDataCtl::NextGassanChildNumber(std::int32_t step) const
{
    // With no children, step 1 gives 0; children numbered 2 and 5 with step 1 give 6.
    if (children_.empty())
        return step - 1;
    std::int32_t highest = children_.front().Number;
    for (const TGassanChildDataRec& child : children_)
        highest = std::max(highest, child.Number);
    return highest + step;
}

void TGassanDataCtl::ClearChild()
{
    childFolder_.clear();
    childCode_.clear();
    childInfo_ = TDataInfomationRec{};
}

bool TGassanDataCtl::MakeBunsanData(const std::string& code)
{
    std::string name = code;
    // With Siten the code names the child, and an empty code ends in false below; otherwise an
    // empty code takes the next numbered folder name.
    if (gassan_.Siten != 0)
        childCode_ = code;
    else if (name.empty())
        name = NextGassanFolderName(path_, 1);
    if (name.empty() || path_.empty())
        return false;
    childFolder_ = Below(path_, name);
    // The operator asked for a child: a step that fails says so.
    if (!ForceDir(childFolder_)) {
        ShowUserMessage("分散データのフォルダ[" + childFolder_ + "]の作成に失敗しました。", TMsgDlgType::mtError);
        ClearChild();
        return false;
    }
    // The child's folder may have stood before (with the office's files):
    // only what the step put there goes.
    const auto removeChild = [this] {
        // Undoes the making: removes the child's data, clears the child state and gives the caller
        // false.
        RemoveDataFolder(childFolder_, {});
        ClearChild();
        return false;
    };
    if (std::error_code cause; !CopyFileEx(Below(path_, DataDbFileName), Below(childFolder_, DataDbFileName), cause)) {
        ShowUserMessage(LedByKnownCause(cause, CopyFailed), TMsgDlgType::mtError);
        return removeChild();
    }
    try {
        // Throws EAbort when the child cannot be opened, or rethrows after telling the operator;
        // either way the child goes.
        AccDataSyokika();
    } catch (const std::exception&) {
        // The child may be left open when the failure came after its connect.
        if (company_.Connected())
            RunAtEdge([this] { company_.Disconnect(childFolder_, false, false); });
        return removeChild();
    }

    // A child already listed for the same folder is reused rather than added twice.
    int index = IndexOfGassanChild(childFolder_);
    if (index < 0) {
        children_.emplace_back();
        index = static_cast<int>(children_.size()) - 1;
    }
    TGassanChildDataRec& child = children_[static_cast<std::size_t>(index)];
    // Numbered over every child, this one included: a fresh entry counts
    // 0, a child listed before goes one above the highest.
    child.REC = rec_;
    // For example, children numbered 1 and 3 give the new one 4.
    child.Number = NextGassanChildNumber(1);
    child.Name = gassan_.Siten != 0 ? childCode_ : std::string();
    child.Folder = childFolder_;

    TDataListRec row;
    // A share child's row is named under the registered share path with the same folder name and
    // carries the share marks; a local one names the folder itself.
    if (netDrive_ != 0) {
        list_->InitDataListRecord(row, Below(registeredPath_, name));
        row.NETDRIVE = netDrive_;
        row.KYOYULOCK = 1;
    } else {
        list_->InitDataListRecord(row, childFolder_);
    }
    row.REC = child.REC;
    row.ROWNO = child.Number;
    // 10 marks the row as a child, the same kind AccDataSyokika writes into the child's settings.
    row.GASSAN = 10;
    list_->SetDataListRecordFromInfo(childInfo_, row);
    const bool registered = list_->UpdateDataListChildRecord(row, 0, true);
    // The child state is cleared whether or not the row was registered.
    ClearChild();
    return registered;
}

void TGassanDataCtl::Step(const char* format)
{
    // Numbered children without a code report no progress.
    if (!OnProgress || childCode_.empty())
        return;
    char text[256];
    // Each format holds one %s; a longer text is cut at 255 bytes.
    std::snprintf(text, sizeof text, format, childCode_.c_str());
    OnProgress(text);
}

void TGassanDataCtl::AccDataSyokika()
{
    if (childFolder_.empty())
        return;
    if (!company_.Connect(host_, childFolder_, true))
        throw EAbort();
    try {
        // The child is a fresh copy that goes whole when anything here
        // fails, so the emptying and the marking need not be one unit.
        db::WriteUnit unit(company_.Database());
        const auto run = [&unit](const std::vector<std::string>& statements) {
            for (const std::string& sql : statements) {
                db::Query q(unit.Db(), unit.Tx(), sql);
                q.ExecSQL();
            }
        };
        Step("分散データ[%s]の作成中です(監査情報クリア)…");
        {
            db::Query audit(unit.Db(), unit.Tx(), BunsanAuditClear);
            // The audit dates are zeroed and the lock taken off, so the copy starts unaudited.
            audit.ParamByName("KANSA_FIXDATE").SetDateTime(0);
            audit.ParamByName("KANSA_DATE").SetDateTime(0);
            audit.ParamByName("KANSA_LOCK").SetInteger(0);
            audit.ExecSQL();
        }
        // The journal's delete triggers take each entry off the period
        // movements, the tax totals and the facilities' counts: the
        // balances are cleared after the journals, or they would end
        // negative.
        Step("分散データ[%s]の作成中です(仕訳クリア)…");
        run(BunsanJournalClears());
        Step("分散データ[%s]の作成中です(残高クリア)…");
        run(BunsanBalanceClears());
        if (medical_) {
            Step("分散データ[%s]の作成中です(施設調整)…");
            db::Query facilities(unit.Db(), unit.Tx(), BunsanOtherFacilitiesDelete);
            facilities.ParamByName("SCODE").SetString(childCode_);
            facilities.ExecSQL();
            // The "00" child also drops blank facility balances.
            if (childCode_ == "00")
                DeleteSingleBlankFacilityBalances(unit.Db(), unit.Tx());
        }
        unit.Commit();
        // Written after the commit, before the child is disconnected: the child is marked kind 10
        // with no merged count.
        PutAccReg("基本設定", "合算データ区分", "整数", AccRegValue(std::int32_t{10}));
        PutAccReg("基本設定", "合算データ数", "整数", AccRegValue(std::int32_t{0}));
    } catch (const db::FbError& e) {
        HandleIBError(e, "TGassanDataCtl.AccDataSyokika", InitFailed);
        throw;
    } catch (const std::exception& e) {
        ShowErrorMessage(InitFailed, e.what(), TMsgDlgType::mtError);
        throw;
    }
    // childInfo_ is read only after success; MakeBunsanData fills the child's row from it.
    info_.ReadDataIni(childFolder_, childInfo_);
    company_.Disconnect(childFolder_, true, false);
}

bool TGassanDataCtl::WriteGassanSettings(std::int32_t kind, std::int32_t count)
{
    if (path_.empty())
        return false;
    // Kinds 0 and 10 always store a count of 0.
    if (kind == 0 || kind == 10)
        count = 0;
    return WriteGassanSettingsOf(company_, host_, path_, kind, count);
}
