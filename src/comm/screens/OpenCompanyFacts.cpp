/*
 * Gathers the open company's records into the value types the communication core takes. Each
 * function reads SystemDef, AccInf, the data module DM and the program globals as they stand when
 * it is called. OpenCashBookCompany and OpenTransferSetting get their login from
 * OpenDataFileLogin, so all three carry the same host, user and password.
 */
#include "comm/screens/OpenCompanyFacts.h"

#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/GuardedPlaces.h"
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
    // The cash account is element 0 of SystemCodes, the same element OpenCashBookCompany takes.
    f.CashAccount = AccInf.SystemCodes[0];
    f.OperatorCode = SystemDef.OPCODE;
    f.FacilityCode = SystemDef.FacilityCode;
    f.TempFolder = SystemDef.TempDir;
    return f;
}

TCashBookCompany OpenCashBookCompany()
{
    TCashBookCompany c;
    // Holds the address of the data module's connection rather than a copy, so the company stays
    // tied to DM's lifetime.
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
    c.TempFolder = SystemDef.TempDir;
    c.Login = OpenDataFileLogin();
    return c;
}

TTransferSetting OpenTransferSetting()
{
    TTransferSetting s{DM->IBDatabaseDEF, DM->IBDatabaseDAT, DM->ServerFileOperations};
    // Both lambdas capture nothing and read DM and SystemDef.HOSTNAME only when the core calls
    // them, so they see the host at that moment, unlike the fields filled when the setting is
    // built.
    s.DataInUse = [](const std::string& folder) {
        return DM->AccDatInConnection(1, SystemDef.HOSTNAME, folder, false);
    };
    s.ReleaseFileManager = [] {
        // Detaches the file manager only when DM reports it connected for this host; otherwise the
        // call does nothing.
        if (DM->fnFileManConnected(SystemDef.HOSTNAME))
            DM->IBFileMan.Detach();
    };
    s.Login = OpenDataFileLogin();
    s.TempDir = SystemDef.TempDir;
    s.GuardedPlaces = ProgramGuardedPlaces(SystemDef);
    s.GroupId = SystemDef.GROUPID;
    s.EraDates = ProgramEraDisplay();
    s.DataVersion = DataVersionNumbers;
    s.CompanyName = AccInf.SHOUGOU;
    s.Kishu = AccInf.KISHU;
    s.Kimatu = AccInf.KIMATU;
    s.MergedKind = AccInf.GassanKind;
    s.MyNumberUse = AccInf.MyNumberUse;
    return s;
}

TDataFileLogin OpenDataFileLogin()
{
    return TDataFileLogin{SystemDef.HOSTNAME, SystemDef.USER, SystemDef.PASSWORD};
}

TDataListPlace OpenDataListPlace()
{
    // The global ConnectionMode is cast straight to db::ConnectionMode, so it must hold one of
    // that enum's values.
    return TDataListPlace{DM->IBDatabaseDEF, SystemDef.GROUPID, static_cast<db::ConnectionMode>(ConnectionMode)};
}

TRelayOperator ProgramRelayOperator()
{
    return TRelayOperator{SystemDef.OPCODE, SystemDef.OPNAME, ProgramEraDisplay()};
}

bool ProgramEraDisplay()
{
    // Only the value 1 turns the era display on; any other value, including 0, means off.
    return SystemDef.EraDisplay == 1;
}

}  // namespace comm
