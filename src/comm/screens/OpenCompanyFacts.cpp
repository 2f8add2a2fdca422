#include "comm/screens/OpenCompanyFacts.h"

#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

namespace comm {

TCashBookImportFacts OpenCompanyImportFacts()
{
    TCashBookImportFacts f;
    f.Host = SystemDef.HOSTNAME;
    f.DataFolder = SystemDef.DataDir;
    f.User = SystemDef.USER;
    f.Password = SystemDef.PASSWORD;
    f.CompanyName = AccInf.SHOUGOU;
    f.DataType = AccInf.DATATYPE;
    f.CodeType = AccInf.CODETYPE;
    f.Siten = AccInf.SITEN;
    f.Bumon = AccInf.BUMON;
    f.TaxDefuh = AccInf.TAXDEFUH;
    f.CashAccount = AccInf.SystemCodes[0];
    f.OperatorCode = SystemDef.OPCODE;
    f.FacilityCode = SystemDef.FacilityCode;
    f.TempFolder = SystemDef.TempDir;
    return f;
}

TCashBookCompany OpenCashBookCompany()
{
    TCashBookCompany c;
    c.Database = &DM->IBDatabaseDAT;
    c.Name = AccInf.SHOUGOU;
    c.FiscalStart = AccInf.KISHU;
    c.FiscalEnd = AccInf.KIMATU;
    c.CashBookPassword = AccInf.CommPasswords[1];
    c.DataFolder = SystemDef.DataDir;
    c.CashAccount = AccInf.SystemCodes[0];
    c.Nendo = AccInf.NENDO;
    c.ProgramKind = ProgramKind;
    c.WorkFolder = SystemDef.WinTempDir;
    return c;
}

TRelayOperator ProgramRelayOperator()
{
    return TRelayOperator{SystemDef.OPCODE, SystemDef.OPNAME, ProgramEraDisplay()};
}

bool ProgramEraDisplay()
{
    return SystemDef.EraDisplay == 1;
}

}  // namespace comm
