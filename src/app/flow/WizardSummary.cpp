/*
 * Turns the period cells the pages collect into month dates and those into the summary's lines:
 * KikanMonth maps a cell through the table, GetKikanDate asks ClosingDayDate for the first and
 * last month, and MakeSummaryLines prints them beside the company and the conditions.
 */
#include "app/flow/WizardSummary.h"

#include "app/export/RendoFile.h"
#include "calctables/FiscalDates.h"
#include "foundation/program/EraText.h"

#include <array>

namespace {

// One month per cell, with each quarter settlement repeating the month before it, so cell 3 gives
// 3 and cell 4 gives 4.
constexpr std::array<int, 16> KikanMonthTable = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12};

std::string DateText(const char* pattern, TDateTime date)
{
    std::string text;
    FormatWarekiDateJ(pattern, 1, text, date);
    return text;
}

}  // namespace

int KikanMonth(int cell)
{
    return cell >= 0 && cell < 16 ? KikanMonthTable[static_cast<std::size_t>(cell)] : 0;
}

TKikanRange GetKikanDate(int startCell, int endCell, int lastCell, int closingDay, TDateTime fiscalStart)
{
    TKikanRange range;
    range.Start = ClosingDayDate(KikanMonth(startCell) - 1, closingDay, fiscalStart);
    // With lastCell 10 and endCell 10 the end uses cell 9, month 8; with lastCell 15 and endCell
    // 15 it stays on month 12.
    const int endMonthCell = lastCell != 15 && endCell == lastCell ? endCell - 1 : endCell;
    range.End = ClosingDayDate(KikanMonth(endMonthCell) - 1, closingDay, fiscalStart);
    return range;
}

std::vector<std::string> MakeSummaryLines(const TWizardSummary& s)
{
    const TExportCompany& company = s.Company;
    const TExportConditions& conditions = s.Conditions;
    std::vector<std::string> lines;
    lines.push_back("【連動元情報】");
    lines.push_back(" 会社名        : " + company.Name);
    // A year number of zero or below prints as a dash.
    lines.push_back(company.Nendo > 0 ? " 会計年度      : " + std::to_string(company.Nendo) + " 期"
                                      : " 会計年度      : - 期");
    lines.push_back(" 会計期間      : " + DateText("yyyy年m月d日", company.FiscalStart) + " ～ " +
                    DateText("yyyy年m月d日", company.FiscalEnd));
    lines.push_back("");
    lines.push_back("【計算条件】");
    const TKikanRange range = GetKikanDate(conditions.StartCell, conditions.EndCell, conditions.LastCell,
                                           company.ClosingDay, company.FiscalStart);
    // A one-cell range shows a single month; a longer one adds the end month in the shorter year
    // pattern.
    if (conditions.StartCell == conditions.EndCell)
        lines.push_back(" 計算対象期間  : " + DateText("yyyy年m月", range.Start));
    else
        lines.push_back(" 計算対象期間  : " + DateText("yyyy年m月", range.Start) + " ～ " +
                        DateText("yy年m月", range.End));
    lines.push_back(conditions.TaxMode == TTaxMode::Inclusive ? " 消費税計算区分: 税込み" : " 消費税計算区分: 税抜き");
    if (s.WithFile) {
        lines.push_back("");
        lines.push_back("【中間ファイル】");
        // A bare name is saved in the documents folder; the summary says so.
        lines.push_back(" " + RendoFilePath(s.FileName));
    }
    return lines;
}
