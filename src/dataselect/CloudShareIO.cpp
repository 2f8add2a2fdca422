/*
 * Each cloud-share call goes through Run, which opens the folder's data only when the connection
 * is not already open, reads the data's version from ACCVERSION and calls the body only for data
 * newer than 11.0.0, all in one write unit that is committed at the end. SetSetting and
 * ClearSetting write ACCDEF1.CLOUD_LINE and, in stand-alone mode, the information file's flag.
 * GetSetting reads the value into a local that stays 0 when nothing was read.
 */
#include "dataselect/CloudShareIO.h"

#include "dataselect/DataFolderStatus.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/errors/RunReported.h"
#include "foundation/text/VersionUtils.h"
#include "platform/IniFile.h"
#include "platform/db/FbError.h"
#include "platform/db/Query.h"
#include "platform/db/WorkUnits.h"

#include <cstdio>
#include <exception>

namespace {

constexpr const char* Location = "TComCloudShare.ClearSetting";

}  // namespace

template <typename Body>
bool TCloudShareIO::Run(const std::string& host, const std::string& folder, const char* message, Body&& body)
{
    // Remembered so that only a connection opened here is closed again; data the caller already
    // had open stays open.
    const bool wasConnected = company_.Connected();
    if (!wasConnected && !company_.Connect(host, folder, false))
        return false;
    const bool ok = RunReported(Location, message, [&] {
        db::WriteUnit unit(company_.Database());
        db::Query sql(unit.Db(), unit.Tx());
        sql.SetSQL("SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION\nORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC");
        sql.Open();
        // The ORDER BY puts the highest version first. With no row the data reads as 0.0.0, which
        // is not greater than 11.0.0, so body is skipped and the unit still commits.
        char version[40] = "0.0.0";
        if (!sql.Eof())
            std::snprintf(version, sizeof version, "%d.%d.%d", sql.FieldByName("MAJOR").AsInteger(),
                          sql.FieldByName("MINOR1").AsInteger(), sql.FieldByName("MINOR2").AsInteger());
        sql.Close();
        if (VersionGreater(version, "11.0.0"))
            body(sql);
        unit.Commit();
    });
    if (!wasConnected) {
        try {
            company_.Disconnect(folder, false, false);
        } catch (const std::exception&) {
            // Closing without any refresh has nothing left to fail on.
        }
    }
    // False only when the connect failed or RunReported reported a failure; too-old data still
    // gives true.
    return ok;
}

bool TCloudShareIO::ClearSetting(const std::string& host, const std::string& folder)
{
    // Clearing is writing 0, which also writes 0 to the information file's flag in stand-alone
    // mode.
    return SetSetting(host, folder, 0);
}

bool TCloudShareIO::SetSetting(const std::string& host, const std::string& folder, std::int32_t value)
{
    return Run(host, folder, "クラウドシェアの設定に失敗しました。", [&](db::Query& sql) {
        sql.SetSQL("UPDATE ACCDEF1 SET CLOUD_LINE=:CLOUD_LINE\nWHERE REC=1");
        sql.ParamByName("CLOUD_LINE").SetInteger(value);
        sql.ExecSQL();
        if (mode_ == db::ConnectionMode::StandAlone) {
            IniFile ini(DataInfoFileOfFolder(folder));
            // Any value above 0 is mirrored as 1; 0 or a negative value is mirrored as 0.
            ini.WriteInteger("DATAINFO", "CLOUD_SHARE", value > 0 ? 1 : 0);
        }
    });
}

std::int32_t TCloudShareIO::GetSetting(const std::string& host, const std::string& folder)
{
    std::int32_t value = 0;
    Run(host, folder, "クラウドシェアの参照に失敗しました。", [&](db::Query& sql) {
        sql.SetSQL("SELECT CLOUD_LINE FROM ACCDEF1\nWHERE REC=1");
        // Each row overwrites value, so the last row read wins, and with no row value stays 0.
        for (sql.Open(); !sql.Eof(); sql.Next())
            value = sql.FieldByName("CLOUD_LINE").AsInteger();
        sql.Close();
    });
    // Run's result is not used: after a failure or on too-old data the caller gets 0, or whatever
    // was read before the failure.
    return value;
}
