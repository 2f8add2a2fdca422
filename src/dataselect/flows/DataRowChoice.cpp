#include "dataselect/flows/DataRowChoice.h"

#include "controlrules/MessageBox2Info.h"
#include "dataselect/flows/CloudSharePreStep.h"
#include "dataselect/flows/DataCarryStep.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/NewDataCreate.h"
#include "foundation/hooks/HostHooks.h"

#include <stdexcept>

namespace {

constexpr const char* OnShareServer =
    "このデータは共有サーバーに保管されています。\r共有取得を実行してから選択して下さい。";
constexpr const char* NoDataHere = "この場所にはデータがありません。他の場所を選んで下さい。";
constexpr const char* CurrentData = "このデータは現在選択中のデータです。\r他の場所を選んで下さい。";
constexpr const char* CloudShared = "クラウドシェアデータのため選択できません。他の場所を選んで下さい。";
constexpr const char* DataPresent = "選択したパスには既にデータが存在します。\r他の場所を選んで下さい。";
constexpr const char* NewDataQuestion = "選択したパスにはデータが存在しません。\r新規にデータを作成しますか？";
constexpr std::int32_t UpdateForbiddenMessage = 0x1011;

std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The open data is kept in a shared area when it is registered under a
// path other than its folder. Nothing open, or data whose registered path
// is not known (an earlier choice was cancelled and its folder kept), is
// not shared; a trailing separator makes no other path.
bool OpenDataShared(const TDataSentakuFacts& facts)
{
    if (facts.DataDir.empty() || facts.DataPathRegistered.empty())
        return false;
    return WithoutTrailingSeparator(facts.DataDir) != WithoutTrailingSeparator(facts.DataPathRegistered);
}

bool IsRefusal(TFolderCheck check)
{
    return check == TFolderCheck::Refused || check == TFolderCheck::NoPath || check == TFolderCheck::Damaged;
}

}  // namespace

TRowChoice TDataRowChoice::Run(int row)
{
    const TDataListRec* rec = ctx_.Rows.RowRecord(row);
    if (row < 0 || !rec)
        return TRowChoice::NoRow;
    ctx_.Chosen.Path = ctx_.Rows.RowDataPath(row);
    ctx_.Chosen.PasName = rec->PASNAME;
    return ctx_.Request.WantsEmptyPlace() ? ChooseEmptyPlace(row) : ChooseDataSet(*rec, row);
}

TRowChoice TDataRowChoice::Refuse(const char* message)
{
    ShowUserMessage(message, TMsgDlgType::mtInformation);
    ctx_.Chosen.Clear();
    return TRowChoice::Stay;
}

TFolderCheck TDataRowChoice::CheckChosenFolder()
{
    const std::string& folder = ctx_.Chosen.Path;
    try {
        return TDataFolderCheck(ctx_).CheckDataFolder(folder);
    } catch (const EmptyDataPath& error) {
        // The data check must not judge a folder that does not exist and
        // mark the row damaged.
        ShowUserMessage(error.what(), TMsgDlgType::mtError);
        return TFolderCheck::NoPath;
    } catch (const std::exception&) {
        // Whatever else fails in reading the folder, the data check decides
        // between damaged data and a plain refusal; data it could not
        // validate is refused unmarked.
        const std::int32_t answer = ctx_.CompanyData().DataCheck(ctx_.Facts().HostName, folder, 0, false);
        return answer == DataCheckDamaged ? TFolderCheck::Damaged : TFolderCheck::Refused;
    }
}

void TDataRowChoice::RefuseRow(int row, TFolderCheck check)
{
    ctx_.Chosen.Clear();
    // Damaged data is marked before the row is refreshed, so that the
    // refresh does not open it again.
    if (check == TFolderCheck::Damaged)
        ctx_.Rows.MarkDamaged(row);
    TDataListRefresh(ctx_).Run(row);
    if (ctx_.Rows.IsChildRow(row) && row < ctx_.Rows.Rows())
        ctx_.Rows.MoveCursor(row);
}

TRowChoice TDataRowChoice::ChooseDataSet(const TDataListRec& rec, int row)
{
    const std::int32_t autoShare = ctx_.Facts().AutoShareData;
    if (rec.NETDRIVE == 1 && rec.KYOYULOCK == 0 && autoShare == 0)
        return Refuse(OnShareServer);
    // With automatic sharing the caller takes a shared data set that is not
    // taken yet; there is no local copy to check before that, and refusing
    // the row for it would leave the data unreachable.
    const bool awaitsTake = rec.NETDRIVE == 1 && rec.KYOYULOCK == 0 && autoShare != 0;
    const TFolderCheck check = awaitsTake ? TFolderCheck::HoldsData : CheckChosenFolder();
    if (IsRefusal(check)) {
        RefuseRow(row, check);
        return TRowChoice::Stay;
    }
    const TSyoriType kind = ctx_.Request.SyoriType;
    if (check == TFolderCheck::Empty) {
        if (kind == TSyoriType::Carry && ctx_.Request.CarryMode == 0)
            return Refuse(NoDataHere);
        if (kind == TSyoriType::Carry)
            return TDataCarryStep(ctx_).Run(row, false) ? TRowChoice::Chosen : TRowChoice::Stay;
        if (ShowUserMessage(NewDataQuestion, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) !=
            mrYes) {
            ctx_.Chosen.Clear();
            return TRowChoice::Stay;
        }
        // Only data that was really made is chosen: a creation that failed
        // or was cancelled leaves the screen open on the empty place.
        if (TNewDataCreate(ctx_).Run(row) != 1) {
            ctx_.Chosen.Clear();
            return TRowChoice::Stay;
        }
        ctx_.Program.ChooseData(ctx_.Chosen.Path, ctx_.Chosen.PasName);
        return TRowChoice::Chosen;
    }
    if (ctx_.Rows.UpdateForbidden(row) && OffersMaintenance(kind)) {
        TMessage2InfoRec info;
        info.MessageId = UpdateForbiddenMessage;
        ctx_.Screen.ShowMessage2(info);
        ctx_.Chosen.Clear();
        return TRowChoice::Stay;
    }
    if (ChoosesDataSet(kind)) {
        ctx_.Program.ChooseData(ctx_.Chosen.Path, ctx_.Chosen.PasName);
        return TRowChoice::Chosen;
    }
    // Carrying data out and back. Cloud-shared data is kept in
    // step with its area where it is; it is not carried.
    if (IsCloudSharedRow(rec))
        return Refuse(CloudShared);
    return TDataCarryStep(ctx_).Run(row, true) ? TRowChoice::Chosen : TRowChoice::Stay;
}

TRowChoice TDataRowChoice::ChooseEmptyPlace(int row)
{
    const TDataSentakuFacts facts = ctx_.Facts();
    if (ctx_.Chosen.Path == facts.DataDir)
        return Refuse(CurrentData);
    const TFolderCheck check = CheckChosenFolder();
    if (IsRefusal(check)) {
        RefuseRow(row, check);
        return TRowChoice::Stay;
    }
    if (check == TFolderCheck::HoldsData)
        return Refuse(DataPresent);
    if (ctx_.Request.SyoriType == TSyoriType::EmptyPlace && facts.Mode == db::ConnectionMode::StandAlone &&
        OpenDataShared(facts) && ctx_.Chosen.Path == WithoutTrailingSeparator(ctx_.Chosen.PasName)) {
        TMessage2InfoRec info;
        InitMessage2Info(3, info);
        const char* lines[] = {"更新前データは共有データ領域で管理されています。",
                               "今回指定した保存先では他のオペレータとデータが共有できません。",
                               "共有の必要がなければこのメッセージを[OK]してください。",
                               "共有する必要がある場合は[キャンセル]し、データ選択画面右上の「共有取得」ボタン",
                               "より、共有データ領域をお選びください。"};
        for (int i = 0; i < 5; ++i)
            info.Lines[static_cast<std::size_t>(i)].Text = lines[i];
        if (ctx_.Screen.ShowMessage2(info) != mrOk) {
            ctx_.Chosen.Clear();
            return TRowChoice::Stay;
        }
    }
    ctx_.Program.ChooseEmptyPlace("PATH1=" + ctx_.Chosen.Path + "\r" + "PATH2=" + ctx_.Chosen.PasName);
    return TRowChoice::Chosen;
}
