/*
 * Reads and writes settings and facts in a data set's own database file through a connection that
 * each public operation opens with Connect and closes with Disconnect before it returns. Connect
 * attaches database_ and then builds unit_, whose transaction every query takes through Tx(), so
 * no query may run before a successful Connect. Operations that change data call Commit on unit_,
 * and Disconnect resets unit_ before detaching. The cloud-share operations go through
 * ChangeByVersion, which reads ACCVERSION first and lets its body use LaterThan1100 to skip data
 * that lacks the cloud-share columns.
 */
#include "comm/datafile/TransferDataFile.h"

#include "comm/datafile/DataFileErrors.h"

#include "dataselect/DataListSql.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/InstallationNames.h"
#include "platform/db/CompanyFileHold.h"
#include "platform/db/FbError.h"
#include "platform/db/Query.h"

#include <exception>
#include <functional>
#include <utility>

using datalist::Lines;

namespace {

constexpr const char* ConnectFailed =
    "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
    "使用中の可能性がありますので接続パスを確認して下さい。";
// The data module's words for data another program has open.
constexpr const char* ConnectInUse =
    "ユーザーデータベースの接続処理に失敗しました。\rこのデータは他のオペレータが使用中です。";
constexpr const char* SettingsFailed = "基本情報の取得に失敗しました。\r";
constexpr const char* CloudFailed = "クラウドシェア";
constexpr const char* MergedGroup = "基本設定";
constexpr const char* MergedKindCode = "合算データ区分";
constexpr const char* MergedCountCode = "合算データ数";
constexpr const char* CommGroup = "通信設定";
constexpr const char* UnsentCode = "クラウド未送信";

}  // namespace

bool LaterThan1100(int major, int minor1, int minor2)
{
    // Worked cases: 11.0.0 gives false because both minors are 0; 11.0.1 and 11.1.0 give true; 12
    // with any minors gives true; 10.9.9 gives false.
    return major >= 12 || (major == 11 && (minor1 > 0 || minor2 > 0));
}

TTransferDataFile::TTransferDataFile(TDataFileLogin login, std::string dataPath)
    : login_(std::move(login)), dataPath_(std::move(dataPath))
{}

bool TTransferDataFile::Connect()
{
    // Drops any earlier unit and connection first, so each operation starts from no connection
    // even if a previous one was left open.
    Disconnect();
    try {
        database_.Attach(TDM::DatabaseConnectionName(login_.Host, dataPath_, DataDbFileName), login_.User,
                         login_.Password);
        // The unit is built on the attached database, so it is emplaced only after Attach
        // succeeded; Tx() dereferences unit_ and needs it present.
        unit_.emplace(database_);
        return true;
    } catch (const db::DataInUseError&) {
        ShowUserMessage(ConnectInUse, TMsgDlgType::mtWarning);
        // A failed Attach or unit still ends with Disconnect, so no half-made connection stays
        // behind the false answer.
        Disconnect();
        return false;
    } catch (const std::exception& e) {
        ReportDataFileError(e, "Bunsan DatConnected", ConnectFailed);
        Disconnect();
        return false;
    }
}

void TTransferDataFile::Disconnect() noexcept
{
    // The unit is reset before Detach because it works on the connection that is being closed.
    unit_.reset();
    try {
        database_.Detach();
    } catch (const std::exception&) {
        // The connection is closed even when the server reports an error.
    }
}

void TTransferDataFile::ReadVersion(int& major, int& minor1, int& minor2)
{
    // Runs in the caller's unit, so Connect must already have run. All three numbers stay 0 when
    // row 1 is missing.
    db::Query q(database_, Tx(), Lines({"SELECT * FROM ACCVERSION", "WHERE REC=:REC"}));
    q.ParamByName("REC").SetInteger(1);
    major = minor1 = minor2 = 0;
    for (q.Open(); !q.Eof(); q.Next()) {
        major = q.FieldByName("MAJOR").AsInteger();
        minor1 = q.FieldByName("MINOR1").AsInteger();
        minor2 = q.FieldByName("MINOR2").AsInteger();
    }
}

bool TTransferDataFile::ReadMergedDataSettings()
{
    if (!Connect())
        return false;
    try {
        db::Query q(database_, Tx(), Lines({"SELECT * FROM ACCREG", "WHERE AGROUP=:AGROUP and ACODE=:ACODE"}));
        // Each pair ties an ACCREG code to the member that receives its text; the one query is
        // reused with new parameters and closed between codes.
        for (auto [code, text] : {std::pair{MergedKindCode, &MergedKindText}, {MergedCountCode, &MergedCountText}}) {
            q.ParamByName("AGROUP").SetString(MergedGroup);
            q.ParamByName("ACODE").SetString(code);
            // Cleared before the read so a code with no row leaves an empty text, not the previous
            // value.
            text->clear();
            for (q.Open(); !q.Eof(); q.Next())
                *text = q.FieldByName("ATEXT").AsString();
            q.Close();
        }
    } catch (const std::exception& e) {
        // A read error is reported, yet the method still answers true; only a failed Connect gives
        // false.
        ReportDataFileError(e, "ACCREG", SettingsFailed);
    }
    // Nothing is committed here because this operation only reads.
    Disconnect();
    return true;
}

bool TTransferDataFile::WriteMergedDataSettings()
{
    if (!Connect())
        return false;
    try {
        {
            // The query lives in the inner block, so it is destroyed before the unit commits.
            db::Query q(database_, Tx(),
                        Lines({"UPDATE ACCREG SET ATEXT=:ATEXT", "WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)"}));
            for (auto [code, text] :
                 {std::pair{MergedKindCode, &MergedKindText}, {MergedCountCode, &MergedCountText}}) {
                q.ParamByName("ATEXT").SetString(*text);
                q.ParamByName("AGROUP").SetString(MergedGroup);
                q.ParamByName("ACODE").SetString(code);
                // UPDATE only: a code with no ACCREG row gets no row created, and the statement
                // changes nothing for it.
                q.ExecSQL();
            }
        }
        unit_->Commit();
    } catch (const std::exception& e) {
        // Neither setting is kept when one failed: the unit rolls back.
        ReportDataFileError(e, "ACCREG", SettingsFailed);
    }
    Disconnect();
    // True even after a reported write error; only a failed Connect gives false.
    return true;
}

bool TTransferDataFile::HasApprovedJournals()
{
    if (!Connect())
        return false;
    bool approved = false;
    try {
        db::Query q(database_, Tx(), Lines({"SELECT COUNT(*) ", "FROM SIWAKE_VIEW WHERE (SHONIN_OPCODE <> 0) "}));
        q.Open();
        // approved stays false when the query throws, so an unreadable file answers the same as
        // one with no approved lines.
        approved = !q.Eof() && q.FieldByIndex(0).AsInt64() > 0;
    } catch (const std::exception& e) {
        ReportDataFileError(e, "SIWAKE_VIEW", SettingsFailed);
    }
    Disconnect();
    return approved;
}

// The version read and the body share one unit, so everything the body writes is committed
// together or not at all; a body throws to abandon its writes.
bool TTransferDataFile::ChangeByVersion(const char* location,
                                        const std::function<void(int major, int minor1, int minor2)>& body)
{
    if (!Connect())
        return false;
    bool ok = true;
    try {
        int major = 0, minor1 = 0, minor2 = 0;
        ReadVersion(major, minor1, minor2);
        body(major, minor1, minor2);
        unit_->Commit();
    } catch (const std::exception& e) {
        // The unit rolls back whatever the body did.
        ReportDataFileError(e, location, CloudFailed);
        ok = false;
    }
    Disconnect();
    return ok;
}

bool TTransferDataFile::ReadVersionOrClearCloudLine(int flag)
{
    // A non-zero flag only copies the version into the public members and writes nothing, so the
    // commit then has nothing to keep.
    return ChangeByVersion("Cloud_Crear", [&](int major, int minor1, int minor2) {
        if (flag != 0) {
            VersionMajor = major;
            VersionMinor1 = minor1;
            VersionMinor2 = minor2;
        } else if (LaterThan1100(major, minor1, minor2)) {
            // The CLOUD_LINE<>0 condition makes the update change row 1 only when its value is not
            // already 0.
            db::Query q(database_, Tx(),
                        "UPDATE ACCDEF1 SET CLOUD_LINE=:CLOUD_LINE WHERE (REC=:REC) and (CLOUD_LINE<>:CLOUD_LINE) ");
            q.ParamByName("CLOUD_LINE").SetInteger(0);
            q.ParamByName("REC").SetInteger(1);
            q.ExecSQL();
        }
    });
}

void TTransferDataFile::SetCloudTime(TDateTime stamp)
{
    // Used only inside ChangeByVersion bodies, which supply the connection, the unit and the
    // version check.
    db::Query q(database_, Tx(), "UPDATE ACCDEF1 SET CLOUD_TIME=:CLOUD_TIME WHERE REC=:REC ");
    q.ParamByName("CLOUD_TIME").SetDateTime(stamp);
    q.ParamByName("REC").SetInteger(1);
    q.ExecSQL();
}

void TTransferDataFile::SetUnsentMark(bool unsent)
{
    // UPDATE OR INSERT with MATCHING creates the ACCREG row the first time and overwrites its text
    // afterwards, so the mark never needs a separate insert.
    db::Query q(database_, Tx(),
                Lines({"UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATEXT)", "VALUES (:AGROUP, :ACODE, :ATEXT)",
                       "MATCHING (AGROUP, ACODE)"}));
    q.ParamByName("AGROUP").SetString(CommGroup);
    q.ParamByName("ACODE").SetString(UnsentCode);
    q.ParamByName("ATEXT").SetString(unsent ? "1" : "0");
    q.ExecSQL();
}

bool TTransferDataFile::WriteCloudTime(TDateTime stamp)
{
    return ChangeByVersion("Cloud_Time", [&](int major, int minor1, int minor2) {
        if (LaterThan1100(major, minor1, minor2))
            SetCloudTime(stamp);
    });
}

bool TTransferDataFile::WriteCloudState(TDateTime stamp, bool unsent)
{
    return ChangeByVersion("Cloud_Time", [&](int major, int minor1, int minor2) {
        if (!LaterThan1100(major, minor1, minor2))
            return;
        SetCloudTime(stamp);
        SetUnsentMark(unsent);
    });
}

bool TTransferDataFile::WriteUnsentMark(bool unsent)
{
    return ChangeByVersion("Cloud_Unsent", [&](int major, int minor1, int minor2) {
        if (LaterThan1100(major, minor1, minor2))
            SetUnsentMark(unsent);
    });
}

bool TTransferDataFile::ReadUnsentMark(bool& marked)
{
    // Set before connecting so a failed connection still leaves a defined false.
    marked = false;
    // Reads the mark whatever the data version; a missing row keeps false, and any text other than
    // "1" reads as not marked.
    return ChangeByVersion("Cloud_Unsent", [&](int, int, int) {
        db::Query q(database_, Tx(), Lines({"SELECT ATEXT FROM ACCREG", "WHERE AGROUP=:AGROUP and ACODE=:ACODE"}));
        q.ParamByName("AGROUP").SetString(CommGroup);
        q.ParamByName("ACODE").SetString(UnsentCode);
        for (q.Open(); !q.Eof(); q.Next())
            marked = q.FieldByName("ATEXT").AsString() == "1";
    });
}
