/*
 * Looks up a data folder's record and row, and whether a menu job may run, on the system statement
 * and transaction that the constructor binds. Each lookup starts that transaction only when none
 * is active and commits it only in that case, so a caller's running transaction is left open.
 */
#include "foundation/data/SystemLookups.h"

#include "foundation/data/AccInf.h"
#include "foundation/files/DataPathSplit.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/StringUtils.h"
#include "foundation/program/SystemDef.h"
#include "platform/AsciiText.h"

#include <cstdlib>
#include <string>

namespace {

// Only a text made wholly of digits counts: "0012" gives 12, while "", "12a" or "-3" give 0.
std::int32_t FolderValue(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

void TSystemLookups::GetDataListRec(const std::string& path, std::int32_t& rec, std::int32_t& row)
{
    rec = 0;
    row = 0;
    if (TrimZen(path).empty())
        return;
    // Mode 0 needs no database: both numbers come from the path itself.
    if (ConnectionMode == 0) {
        std::string first, second;
        SplitDataPath(path, first, second);
        rec = FolderValue(first);
        row = FolderValue(second);
        return;
    }
    const bool started = !system_.InTransaction();
    try {
        if (started)
            system_.Start();
        statement_.SetSQL("SELECT REC FROM DATALIST\nWHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)");
        statement_.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
        statement_.ParamByName("PASNAME").SetString(ascii::Upper(path));
        // Should several DATALIST rows match, the loop leaves the REC of the last row read.
        for (statement_.Open(); !statement_.Eof(); statement_.Next())
            rec = statement_.FieldByName("REC").AsInteger();
        statement_.Close();
    } catch (const std::exception&) {
        // A failed lookup keeps whatever rec held before the error, usually 0, and still goes on
        // to the commit below.
        statement_.Close();
    }
    try {
        if (started && system_.InTransaction())
            system_.Commit();
    } catch (const std::exception&) {
    }
}

bool TSystemLookups::SetJobControl(const std::string& jobId, const std::string& option)
{
    const char* const message = "メニュー制御情報の取得に失敗しました。";
    const bool started = !system_.InTransaction();
    bool allowed = false;
    try {
        if (started)
            system_.Start();
        // The level number is a 16-bit value.
        const auto level = static_cast<std::int16_t>(SystemDef.JOBLEVEL + (AccInf.MedicalChart ? 1000 : 0));
        // Example: JOBLEVEL 5 with the medical chart gives level 1005. The count only decides
        // whether that level is restricted at all.
        statement_.SetSQL("SELECT COUNT(PROC_ID) AS REC_CNT FROM JOBCONTROL2\nWHERE LEVELNO=:LEVELNO");
        statement_.ParamByName("LEVELNO").SetInteger(level);
        statement_.Open();
        const bool restricted = statement_.FieldByName("REC_CNT").AsInteger() > 0;
        statement_.Close();
        if (!restricted) {
            allowed = true;
        } else {
            // A blank option leaves the PROC_OPTION condition out. Otherwise the option is wrapped
            // in % so that it may sit anywhere in the column.
            const bool withOption = !TrimZen(option).empty();
            statement_.SetSQL(std::string("SELECT PROC_ID,PROC_OPTION FROM JOBCONTROL2\n"
                                          "WHERE (LEVELNO=:LEVELNO) AND (PROC_ID=:PROC_ID)") +
                              (withOption ? "\nAND (PROC_OPTION LIKE :PROC_OPTION)" : ""));
            statement_.ParamByName("LEVELNO").SetInteger(level);
            statement_.ParamByName("PROC_ID").SetString(jobId);
            if (withOption)
                statement_.ParamByName("PROC_OPTION").SetString("%" + option + "%");
            statement_.Open();
            allowed = !statement_.Eof();
            statement_.Close();
        }
        if (started)
            system_.Commit();
        return allowed;
    } catch (const db::FbError& e) {
        statement_.Close();
        // In a caller's running transaction nothing is reported: false goes back, and the caller
        // deals with its transaction.
        if (!started)
            return false;
        HandleIBError(e, "TDM.SetJobControl", message);
    } catch (const std::exception& e) {
        statement_.Close();
        if (!started)
            return false;
        ShowErrorMessage(message, e.what(), TMsgDlgType::mtError);
    }
    // Reached only after a reported failure in a transaction this call started, which is committed
    // here. An error from that commit is dropped.
    try {
        if (system_.InTransaction())
            system_.Commit();
    } catch (const std::exception&) {
    }
    return false;
}
