/*
 * Runs the checks before incoming data replaces a target folder's data. CheckGassanPattern checks
 * the target path and makes a missing folder. It returns Clear when no data file is there.
 * Otherwise it refreshes and reads the target's information, refuses forbidden merged-kind pairs,
 * and hands over to CompareDataInfo. CompareDataInfoOnScreen lists differences in company name,
 * period start and period end, and a drop in journal count. The operator's answer to the notice
 * decides the result.
 */
#include "dataselect/flows/DataOverwriteCheck.h"

#include "dataselect/flows/DataFolderCheck.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/program/EraText.h"
#include "foundation/text/StringUtils.h"
#include "platform/NumberText.h"

#include <vector>

namespace {

constexpr const char* Restore = "復元";

std::string DateText(const std::string& text)
{
    std::string result;
    FormatWarekiDate("yyyy/mm/dd", 1, result, TextToDateTime(text));
    return result;
}

}  // namespace

bool IsMergedData(std::int32_t kind)
{
    return kind == 1 || kind == 2;
}

TOverwriteCheck TDataOverwriteCheck::CheckGassanPattern(const std::string& operation, const TDataInfomationRec& source,
                                                        const std::string& target)
{
    if (TrimZen(target).empty()) {
        ShowUserMessage(operation + "先のデータパスが不正です。\r", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes});
        return TOverwriteCheck::Refused;
    }
    const std::unique_ptr<IDataServerFiles> files = ctx_.ServerFiles();
    // A target that does not exist is made and nothing is compared: Clear lets the step go on into
    // the empty folder.
    if (!files->DirExists(target)) {
        files->MkDir(target);
        return TOverwriteCheck::Clear;
    }
    // A folder without a data file has nothing to compare either.
    if (!TDataFolderCheck(ctx_).DataFileExists(target))
        return TOverwriteCheck::Clear;
    TDataInfomation& info = ctx_.DataInfomation();
    // The information section is refreshed from the data before it is read, so the kind and
    // summary compared are current.
    info.RefreshDataInfo(target, DataInfoSection);
    TDataInfomationRec current;
    info.ReadIniFile(ctx_.Facts().HostName, target, current);
    const std::int32_t from = source.GASSANKBN;
    const std::int32_t to = current.GASSANKBN;
    // Normal (0) or child (10) data may not go over kinds 1 or 2, and 1 and 2 may not replace each
    // other. For example, 1 onto 2 is refused, while 1 onto 1 or 2 onto 0 goes on to the
    // comparison.
    const bool forbidden =
        ((from == 0 || from == 10) && IsMergedData(to)) || (from == 1 && to == 2) || (from == 2 && to == 1);
    if (forbidden) {
        ctx_.Screen.HideProgress();
        TDataSentakuNotice box;
        box.Caption = "警告";
        box.Lines = {"以下のパターンの復元（貼付）は禁止されています。",
                     " ①通常データ       を 合算データ（合算本支店データ） へ",
                     " ②分散データ       を 合算データ（合算本支店データ） へ",
                     " ③合算データ       を 合算本支店データ へ", " ④合算本支店データ を 合算データ へ"};
        box.LabelText =
            operation + "先の合算データ区分が妥当ではありません。\rデータリストの空行を選んで処理を行って下さい。";
        ctx_.Screen.ShowNotice(box);
        return TOverwriteCheck::Refused;
    }
    return CompareDataInfo(operation, source, current) ? TOverwriteCheck::Agreed : TOverwriteCheck::Refused;
}

bool TDataOverwriteCheck::CompareDataInfo(const std::string& operation, const TDataInfomationRec& source,
                                          const TDataInfomationRec& target)
{
    return CompareDataInfoOnScreen(ctx_.Screen, operation, source, target, ctx_.Facts().Mode);
}

bool CompareDataInfoOnScreen(IDataSentakuScreen& screen, const std::string& operation, const TDataInfomationRec& source,
                             const TDataInfomationRec& target, db::ConnectionMode mode)
{
    // Information counts as blank only when the name, period start and period end are all empty.
    const auto blank = [](const TDataInfomationRec& info) {
        return info.SHOUGOU.empty() && info.KISHU.empty() && info.KIMATU.empty();
    };
    if (blank(source)) {
        ShowUserMessage(operation + "処理元のデータ情報が不正です。\r", TMsgDlgType::mtWarning);
        return false;
    }
    if (blank(target)) {
        ShowUserMessage(operation + "処理先のデータ情報が不正です。\r", TMsgDlgType::mtWarning);
        return false;
    }
    std::vector<std::string> lines;
    const auto pair = [&](const std::string& from, const std::string& to) {
        lines.push_back("　【" + operation + "元】：" + from);
        lines.push_back("　【" + operation + "先】：" + to);
    };
    if (source.SHOUGOU != target.SHOUGOU) {
        lines.push_back("会社名に違いがありました。");
        pair(source.SHOUGOU, target.SHOUGOU);
        // This warning appears only when the names differ, stand-alone, for the restore word, onto
        // merged data.
        if (mode == db::ConnectionMode::StandAlone && operation == Restore && IsMergedData(target.GASSANKBN)) {
            lines.push_back("　注）" + operation + "を続行した場合は配下の分散データは削除されます。");
            lines.emplace_back();
        }
    }
    // Dates compare as parsed values, so texts that parse to the same date are not reported.
    if (TextToDateTime(source.KISHU) != TextToDateTime(target.KISHU)) {
        lines.push_back("期首に違いがありました。");
        pair(DateText(source.KISHU), DateText(target.KISHU));
    }
    if (TextToDateTime(source.KIMATU) != TextToDateTime(target.KIMATU)) {
        lines.push_back("期末に違いがありました。");
        pair(DateText(source.KIMATU), DateText(target.KIMATU));
    }
    // Only a source with fewer journals is listed. For example, 120 coming over 150 is shown,
    // while 150 over 120 is not.
    if (source.TOTALSIWAKE < target.TOTALSIWAKE) {
        lines.push_back("仕訳件数(修正・削除仕訳含む)が減っています。");
        pair(IntToKingakuStr(source.TOTALSIWAKE) + " 件", IntToKingakuStr(target.TOTALSIWAKE) + " 件");
    }
    if (lines.empty())
        return true;
    screen.HideProgress();
    TDataSentakuNotice box;
    box.Kind = 2;
    box.Caption = "データ照合チェックの結果";
    box.LabelText = "以下の項目に違いが検出されました。";
    box.Lines = std::move(lines);
    box.AgreeText = "データ" + operation + "処理の続行に同意します。";
    // Only a ShowNotice result of 1 counts as agreement.
    return screen.ShowNotice(box) == 1;
}
