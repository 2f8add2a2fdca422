#include "dataselect/flows/DataFolderCheck.h"

#include "dataselect/DataFolderStatus.h"
#include "dataselect/DataListRecords.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/files/FolderOps.h"
#include "foundation/text/StringUtils.h"
#include "platform/DataFileLock.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* BadPathMessage = "データフォルダパスが不正です。\r処理を中止します。";
constexpr const char* NoDataWarning = "このフォルダには財務データがありません。\r";

std::string Numbered(std::int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

bool StatusPasses(std::uint8_t status, bool serverMode)
{
    return status == DataStatusFree || (serverMode && status == DataStatusInUse);
}

}  // namespace

EmptyDataPath::EmptyDataPath() : std::runtime_error(BadPathMessage) {}

bool TDataFolderCheck::DataFileExists(const std::string& folder) const
{
    return AskDataFileExists(folder).value_or(false);
}

std::optional<bool> TDataFolderCheck::AskDataFileExists(const std::string& folder) const
{
    const std::string file = DataDbFileOfFolder(folder);
    if (ctx_.ServerMode())
        return ctx_.ServerFiles()->AskFileExists(file);
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

TFolderCheck TDataFolderCheck::CheckDataFolder(const std::string& folder)
{
    const TSyoriType kind = ctx_.Request.SyoriType;
    if (TrimZen(folder).empty()) {
        if (kind != TSyoriType::ChooseOnly)
            throw EmptyDataPath();
        return TFolderCheck::NoPath;
    }
    const bool server = ctx_.ServerMode();
    // A server that cannot be asked refuses the folder without a verdict
    // on it: the failure has been reported, and "no data" would be a guess.
    const std::optional<bool> present = AskDataFileExists(folder);
    if (!present)
        return TFolderCheck::Refused;
    if (server && ctx_.Request.WantsEmptyPlace())
        return *present ? TFolderCheck::HoldsData : TFolderCheck::Empty;
    if (server && kind == TSyoriType::Carry)
        return TFolderCheck::Refused;
    std::uint8_t status = DataStatusFree;
    if (ctx_.Request.WantsEmptyPlace())
        status = CheckDataStatus(folder, false, false);
    else if (!server && OffersMaintenance(kind))
        // A folder without data is offered for new data rather than warned
        // about: these kinds make data where the operator points.
        status = CheckDataStatus(folder, false, true);
    else if (kind != TSyoriType::Carry || server)
        status = CheckDataStatus(folder, true, true);
    if (!StatusPasses(status, ctx_.ServerMode()))
        return ctx_.Program.DataCheckFoundDamage() ? TFolderCheck::Damaged : TFolderCheck::Refused;
    if (*present)
        return TFolderCheck::HoldsData;
    if (!server)
        return TFolderCheck::Empty;
    ShowUserMessage(NoDataWarning, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes});
    return TFolderCheck::Refused;
}

std::uint8_t TDataFolderCheck::CheckDataStatus(const std::string& folder, bool warn, bool box)
{
    const std::optional<bool> present = AskDataFileExists(folder);
    if (!present)
        return DataStatusUnknown;
    if (!*present) {
        if (!warn)
            return DataStatusFree;
        ShowUserMessage(NoDataWarning, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes});
        return 0;
    }
    ctx_.Info = ctx_.ServerMode() ? ReadServerFolderStatus(folder) : ReadDataFolderStatus(folder);
    const platform::DataFileHolder holder = HolderOf(folder);
    // Only where the state would refuse the folder with its box: the
    // details dialog still shows such a state and offers to clear it.
    if (box && holder == platform::DataFileHolder::Nobody && LeftInUseHere(folder))
        TakeBackLeftInUse(folder);
    // Data another program has open is in use whatever its information
    // file says: that program may have opened it without the mark, or the
    // mark was cleared behind its back. Its file is neither replaced nor
    // removed.
    TDataInfomationRec state = ctx_.Info;
    if (holder == platform::DataFileHolder::AnotherProcess)
        state.STATUS = DataStatusInUse;
    const std::uint8_t status = state.STATUS;
    if (status == DataStatusUnknown || status == DataStatusDamaged || !box || StatusPasses(status, ctx_.ServerMode()))
        return status;
    ShowStatusBox(folder, state, status == DataStatusInUse);
    return status;
}

platform::DataFileHolder TDataFolderCheck::HolderOf(const std::string& folder) const
{
    if (ctx_.ServerMode())
        return platform::DataFileHolder::Nobody;
    return platform::DataFileLock::Test(DataDbFileOfFolder(folder));
}

bool TDataFolderCheck::LeftInUseHere(const std::string& folder) const
{
    const TDataSentakuFacts facts = ctx_.Facts();
    if (facts.Mode != db::ConnectionMode::StandAlone || ctx_.Info.STATUS != DataStatusInUse || facts.OpCode == 0 ||
        ctx_.Info.OPCODE != facts.OpCode)
        return false;
    // The operator code is the same on every workstation he logs on at: the
    // mark must name this computer, and a mark that names none was written
    // by a program that did not say where. A folder on a share is reached
    // from other computers under their own names too, so a mark there is
    // never taken for this computer's.
    if (facts.ComputerName.empty() || ctx_.Info.COMPUTERNAME != facts.ComputerName || IsOnNetworkDrive(folder))
        return false;
    // The data this program has open is in use indeed.
    return !(ctx_.CompanyData().Connected() && ExcludePathDelim(folder) == ExcludePathDelim(facts.DataDir));
}

void TDataFolderCheck::TakeBackLeftInUse(const std::string& folder)
{
    // Held while the mark goes, so that no program opens the data between
    // the look and the write and has its fresh mark taken back.
    const std::optional<platform::DataFileLock> held = platform::DataFileLock::Take(DataDbFileOfFolder(folder));
    if (!held || !held->Held() || !ctx_.DataInfomation().SetDataStatus(folder, DataStatusFree))
        return;
    ctx_.Info.STATUS = DataStatusFree;
    ctx_.Info.OPCODE = 0;
    ctx_.Info.OPERATOR.clear();
    ctx_.Info.COMPUTERNAME.clear();
}

TDataSentakuNotice DataStatusNotice(const TDataSentakuFacts& facts, const std::string& folder,
                                    const TDataInfomationRec& info, bool inUseNote, bool fullOpcode)
{
    TDataSentakuNotice box;
    box.Caption = "選択データの状態";
    box.Lines = {"【データフォルダ】",
                 "　" + folder,
                 "",
                 "【オペレータ】",
                 "　" + Numbered(fullOpcode ? info.OPCODE : facts.OperatorNumber(info.OPCODE)),
                 "",
                 "【オペレータ名】",
                 "　" + info.OPERATOR};
    box.LabelText = "このデータは" + GetDataStatusName(info.STATUS) + "のため処理が行えません。";
    if (inUseNote)
        box.LabelText += "\r前回、異常終了した場合は情報ボタンを押してデータの状態を回復して下さい。";
    return box;
}

void TDataFolderCheck::ShowStatusBox(const std::string& folder, const TDataInfomationRec& info, bool inUseNote,
                                     bool fullOpcode)
{
    ctx_.Screen.ShowNotice(DataStatusNotice(ctx_.Facts(), folder, info, inUseNote, fullOpcode));
}

TDataInfomationRec TDataFolderCheck::ReadServerFolderStatus(const std::string& folder) const
{
    TDataInfomation info;
    info.ConnectionMode = db::ModeNumber(ctx_.Facts().Mode);
    TDataInfomationRec rec;
    info.ReadIniFile(ctx_.Facts().HostName, folder, rec);
    return rec;
}
