/*
 * Copies the open data's facts from TACCINF into the export's company and the wizard's chosen
 * data, and builds the labelled lines of the data information list.
 */
#include "app/flow/ChosenData.h"

#include "foundation/data/AccInf.h"
#include "foundation/program/EraText.h"

namespace {

constexpr std::int32_t Corporation = 1;
constexpr std::int32_t MedicalCorporation = 3;

}  // namespace

TExportCompany ExportCompanyOf(const TACCINF& info)
{
    TExportCompany company;
    company.Name = info.SHOUGOU;
    company.Nendo = info.NENDO;
    company.FiscalStart = info.KISHU;
    company.FiscalEnd = info.KIMATU;
    company.ClosingDay = info.SIME;
    company.DataType = info.DATATYPE;
    return company;
}

TChosenData ChosenDataOf(const TACCINF& info)
{
    TChosenData data;
    data.Company = ExportCompanyOf(info);
    // An empty code type shows the data type alone; otherwise both are joined by "／", for example
    // "A／B".
    data.KindText = info.CodeTypeText.empty() ? info.DataTypeText : info.DataTypeText + "／" + info.CodeTypeText;
    data.PeriodStart = info.KAISI;
    data.OpeningPeriodIndex = info.OpeningPeriodIndex;
    data.YearEndPeriod = info.YearEndPeriod;
    data.TaxMode = info.TAXDEFUH;
    return data;
}

std::vector<std::pair<std::string, std::string>> DataInfoLines(const TChosenData& data)
{
    const TExportCompany& company = data.Company;
    // Only data types 1 and 3 label the name "会社名"; every other type labels it "データ名".
    const bool named = company.DataType == Corporation || company.DataType == MedicalCorporation;
    return {
        {"データ区分", data.KindText},
        {named ? "会社名" : "データ名", company.Name},
        {"会計年度", std::to_string(company.Nendo) + "期"},
        {"会計期間", GetKikanText(company.FiscalStart, company.FiscalEnd)},
    };
}
