/*
 * Builds the TOpenCompany value from the open data's accounting record and the program's settings
 * by copying fields and turning stored numbers into flags. OpenCompanyOfOpenData starts from that
 * value and adds the corporate overview, but only for the medical-corporation chart.
 */
#include "foundation/companydata/OpenCompany.h"

#include "foundation/data/AccInf.h"
#include "foundation/program/SystemDef.h"
#include "foundation/stores/AccRegStore.h"

TOpenCompany OpenCompanyOf(const TACCINF& info, const TSystemDef& system)
{
    TOpenCompany company;
    company.DATATYPE = static_cast<TDataKind>(info.DATATYPE);
    company.CODETYPE = static_cast<TCodeKind>(info.CODETYPE);
    // Only a stored 1 selects the medical-corporation chart; 0 or any other value gives the
    // general chart.
    company.MedicalChart = info.MedicalChart == 1;
    company.KAISINO = info.KAISINO;
    // Only BUMON 2 means department books; BUMON 0 or 1 gives false.
    company.DepartmentBooks = info.BUMON == 2;
    // Any value other than 0 counts as in use, so a stored 2 gives true just as 1 does.
    company.CostAccounting = info.GENKA_USE != 0;
    company.KISHU = info.KISHU;
    company.KIMATU = info.KIMATU;
    company.SIME = info.SIME;
    company.zKISHU = info.zKISHU;
    company.zzKISHU = info.zzKISHU;
    company.YearStarts = info.YearStarts;
    company.YearTaxModes = info.YearTaxModes;
    company.SystemCodes = info.SystemCodes;
    company.NoteAccountCodes = info.NoteAccountCodes;
    company.GENKA_HWORD3 = info.GENKA_HWORD3;
    company.GENKA_HWORD4 = info.GENKA_HWORD4;
    company.GENKA_HWORD5 = info.GENKA_HWORD5;
    company.GENKA_HWORD6 = info.GENKA_HWORD6;
    company.TotalNames = info.TotalNames;
    company.TotalName5688 = info.TotalName5688;
    company.KingakuPlus = system.KingakuPlus == 1;
    company.SettlementBillOffset = system.SettlementBillOffset == 1;
    return company;
}

TOpenCompany OpenCompanyOfOpenData(const TACCINF& info, const TSystemDef& system)
{
    TOpenCompany company = OpenCompanyOf(info, system);
    // For the general chart FoundationKind and HasFund keep their false defaults, and the overview
    // is never read.
    if (company.MedicalChart) {
        company.FoundationKind = GetHoujinGaiyouKind();
        company.HasFund = GetHoujinGaiyouKikin();
    }
    return company;
}
