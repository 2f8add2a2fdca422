/*
 * Answers questions about the logged-on operator in SystemDef: whether facility rights restrict
 * him, whether he has a usual facility, which one it is, and whether he may see every facility.
 * The usual facility is read with SQL chosen by rights, the medical chart flag and AccInf.SITEN.
 * Its fields go straight into SystemDef, and GetOpeDefSisetu returns its name. Queries run on the
 * shared company query inside a JoinedTransaction.
 */
#include "foundation/data/OperatorFacilities.h"

#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/data/SitenList.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/JoinedTransaction.h"

#include <stdexcept>
#include <string>

namespace {

// The rows of the usual facility's query, by rights and chart.
std::string UsualFacilitySql()
{
    const bool medical = AccInf.MedicalChart != 0;
    if (TOperatorFacilities::IsOpeUnrestricted()) {
        if (!medical) {
            // For an unrestricted operator on non-medical data, the result is the lowest non-empty
            // facility code when facilities are managed. Otherwise it is the company's own name
            // from ACCDEF1 under an empty code.
            if (AccInf.SITEN != 0)
                return "SELECT SCODE,SNAME,1 AS JIGYOKBN,XSTR FROM SISETUMST\n"
                       "WHERE SCODE=(SELECT MIN(SCODE) FROM SISETUMST WHERE SCODE<>'')";
            return "SELECT '' AS SCODE,SHOUGOU AS SNAME,1 AS JIGYOKBN,0 AS XSTR FROM ACCDEF1";
        }
        if (AccInf.SITEN == 0)
            throw std::runtime_error(
                "このデータは医療法人データですが、施設管理がおこなわれていません。\r"
                "データが損傷している可能性があります。");
        // Medical data leaves out "00" here, so the lowest other facility wins. "00" is then only
        // the fallback in GetOpeDefSisetu.
        return "SELECT SCODE,SNAME,MB_JIGYOU AS JIGYOKBN,XSTR FROM SISETUMST\n"
               "WHERE SCODE=(SELECT MIN(SCODE) FROM SISETUMST WHERE (SCODE<>'') AND (SCODE<>'00'))";
    }
    if (!medical)
        return "SELECT O.SCODE,S.SNAME,1 AS JIGYOKBN,S.XSTR FROM OPDEFSISETU O\n"
               "INNER JOIN SISETUMST S ON (O.SCODE=S.SCODE)\nWHERE OPCODE=:OPCODE";
    return "SELECT O.SCODE,S.SNAME,S.MB_JIGYOU AS JIGYOKBN,S.XSTR FROM OPDEFSISETU O\n"
           "INNER JOIN SISETUMST S ON (O.SCODE=S.SCODE)\nWHERE OPCODE=:OPCODE";
}

// Takes every row into SystemDef (the last one wins); whether there was one.
bool TakeUsualFacility(db::Query& query, std::string& name)
{
    bool any = false;
    for (query.Open(); !query.Eof(); query.Next()) {
        any = true;
        std::string code = query.FieldByName("SCODE").AsString();
        // An empty code is stored as one blank, so after any row is read SystemDef never holds an
        // empty facility code.
        if (code.empty())
            code.push_back(' ');
        SystemDef.FacilityCode = code;
        SystemDef.FacilityCodeCopy = code;
        SystemDef.FacilityBusinessKind = query.FieldByName("JIGYOKBN").AsInteger();
        SystemDef.FacilityColor =
            std::get<std::int32_t>(TDM::GetXstrValue(query.FieldByName("XSTR").AsString(), "COLOR"));
        name = query.FieldByName("SNAME").AsString();
    }
    query.Close();
    return any;
}

}  // namespace

bool TOperatorFacilities::IsOpeUnrestricted()
{
    return SystemDef.FacilityRightsOff == 1 || SystemDef.JIMUSHO != 0 || SystemDef.JOBLEVEL == 9;
}

bool TOperatorFacilities::HasOpeDefSisetu()
{
    if (IsOpeUnrestricted())
        return true;
    db::JoinedTransaction joined(company_);
    query_.Close();
    query_.SetSQL(
        "SELECT OD.OPCODE,OD.SCODE FROM OPDEFSISETU OD\nINNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE)\n"
        "WHERE OD.OPCODE=:OPCODE");
    query_.ParamByName("OPCODE").SetInteger(SystemDef.OPCODE);
    query_.Open();
    // Any permission row that joins a license row is enough; the number of facilities permitted is
    // not checked.
    const bool found = !query_.Eof();
    query_.Close();
    joined.Commit();
    return found;
}

std::string TOperatorFacilities::GetOpeDefSisetu()
{
    const char* const message = "通常使用するデータ（本・支店）の取得に失敗しました。";
    std::string name;
    try {
        db::JoinedTransaction joined(company_);
        query_.Close();
        query_.SetSQL(UsualFacilitySql());
        // Only the restricted statements carry the :OPCODE parameter.
        if (!IsOpeUnrestricted())
            query_.ParamByName("OPCODE").SetInteger(SystemDef.OPCODE);
        const bool found = TakeUsualFacility(query_, name);
        // Medical data always has its head office "00" to fall back on.
        if (!found && AccInf.MedicalChart != 0) {
            query_.SetSQL("SELECT SCODE,SNAME,MB_JIGYOU AS JIGYOKBN,XSTR FROM SISETUMST\nWHERE SCODE='00'");
            TakeUsualFacility(query_, name);
        }
        joined.Commit();
        return name;
    } catch (const db::FbError& error) {
        query_.Close();
        // Failures are reported here and give an empty name. SystemDef may already hold the fields
        // of a row read before the error.
        HandleIBError(error, "TDM.GetOpeDefSisetu", message);
    } catch (const std::exception& error) {
        query_.Close();
        ShowErrorMessage(message, error.what(), TMsgDlgType::mtError);
    }
    return {};
}

bool TOperatorFacilities::IsAllSisetuPermitted(std::int32_t operatorCode)
{
    // Without facility management there is nothing to restrict, so every facility counts as
    // permitted.
    if (AccInf.SITEN == 0)
        return true;
    // The facility list with facilities only, for everybody and for the
    // operator (everybody again when he is unrestricted).
    const auto count = [this](std::int32_t code) {
        TSitenList list;
        list.SetSitenTransaction(company_);
        list.Kinds = SitenKindFacilities;
        list.RefreshSitenList(code);
        return list.Count;
    };
    // Example: 5 facilities in all but 3 permitted gives 5 != 3, so the answer is false. An
    // unrestricted operator compares the -1 list with itself.
    return count(-1) == count(IsOpeUnrestricted() ? -1 : operatorCode);
}
