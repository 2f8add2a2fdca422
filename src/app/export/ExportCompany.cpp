/*
 * Copies the open data's name, fiscal year, fiscal start and end, closing day and data type into
 * one value.
 */
#include "app/export/ExportCompany.h"

#include "foundation/data/AccInf.h"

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
