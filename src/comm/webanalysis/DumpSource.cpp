/*
 * Gathers everything the dump needs from the open company data and the program's settings into one
 * TDumpSource. The source keeps a pointer to the database without owning it, so the database must
 * stay open for as long as the dump uses the source. The report settings become a list of typed
 * rows in a fixed order.
 */
#include "comm/webanalysis/DumpSource.h"

#include "foundation/companydata/OpenCompany.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/SystemDef.h"

namespace webanalysis {

namespace {

// The operator's report settings in the order the service's rows follow.
std::vector<TReportSetting> ReportSettingsOf(const TSystemDef& s)
{
    std::vector<TReportSetting> rows;
    // Integer rows take the group given and the value in decimal. Text rows are always in "環境設定"
    // and marked as text.
    const auto number = [&](const char* group, const char* code, std::int32_t value) {
        rows.push_back({group, code, false, std::to_string(value)});
    };
    const auto text = [&](const char* code, const std::string& value) {
        rows.push_back({"環境設定", code, true, value});
    };
    // The push order here is the order of the rows in the dump, so a new setting goes at its place
    // in the service's list.
    number("環境設定", "証憑列表示区分", s.Reserve4Bit3);
    number("環境設定", "支店毎連番表示区分", s.FacilitySwitch);
    number("環境設定", "３期比較年度出力順区分", s.Reserve4Bit11);
    number("環境設定", "部門帳票２行印刷区分", s.SwkLine);
    number("環境設定", "税額参考印刷区分", s.Reserve1);
    number("環境設定", "元帳最終取引残高印刷区分", s.LedgerLastLineBalance);
    number("環境設定", "元帳タイトル科目名称出力区分", s.LedgerTitleOutput);
    number("環境設定", "両面印刷罫線出力区分", s.BackRulePrint);
    number("環境設定", "インデックス出力区分", s.LedgerTagMark);
    number("環境設定", "名称金額出力区分", s.KingakuPlus);
    number("環境設定", "試算表集計区分印刷区分", s.TrialTotalOutput);
    number("環境設定", "貸借対照表集計期間印刷区分", s.TrialPeriodOutput);
    number("環境設定", "負債の部改ページ区分", s.TrialBsPageBreak);
    number("環境設定", "試算表タイトル変更区分", s.TrialTitleOutput);
    text("試算表タイトル", s.TrialTitle);
    text("２期試算表タイトル", s.TwoPeriodTrialTitle);
    // Only the first entry of each title array is sent.
    text("試算表貸借対照表", s.BsTitles[0]);
    text("試算表資産の部", s.AssetTitles[0]);
    text("試算表負債・純資産の部", s.LiabilityTitles[0]);
    text("試算表損益計算書", s.PlTitles[0]);
    // This row is always written, with an empty text value.
    text("試算表販売費・一般管理費", "");
    number("決算書", "損失金額△区分", s.SankakuPlus);
    number("決算書", "残高０円科目出力区分", s.ZeroPrint);
    number("決算書", "負債の部改ページ区分", s.Reserve2Bit1);
    number("決算書", "外枠可変区分", s.Reserve2Bit2);
    number("環境設定", "試算表製造集計行出区", s.TrialManufacturingRow);
    return rows;
}

}  // namespace

TDumpSource DumpSourceOf(db::Database& data, const TACCINF& info, const TSystemDef& system)
{
    TDumpSource source;
    source.Data = &data;
    source.DataVersion = info.DataVersion;
    // True only when the data type matches the medical-corporation kind.
    source.Medical = static_cast<TDataKind>(info.DATATYPE) == TDataKind::MedicalCorporation;
    source.ZZKISHU = info.zzKISHU;
    source.ZKISHU = info.zKISHU;
    source.ProgramTitle = system.ProgramTitle;
    source.ProgramVersion = system.ProgramVersion;
    source.InstallationFolder = system.ProgramParentDir;
    source.TempFolder = system.TempDir;
    source.ReportSettings = ReportSettingsOf(system);
    return source;
}

}  // namespace webanalysis
