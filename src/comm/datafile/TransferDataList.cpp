#include "comm/datafile/TransferDataList.h"

#include "dataselect/DataListSql.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/StringUtils.h"
#include "platform/DateTime.h"
#include "platform/NumberText.h"
#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

using datalist::Lines;

namespace {

constexpr const char* GetLocation = "TDataSentakuBox.GetDataListRecord";
constexpr const char* UpdateLocation = "TDataSentakuBox.UpdateDataListRecord";

const std::string SetLines = Lines({"SET ENTTEXT=:ENTTEXT,", "NENDO=:NENDO,", "KISHU=:KISHU,", "KIMATU=:KIMATU,",
                                    "VER_MAJOR=:VER_MAJOR,", "VER_MINOR1=:VER_MINOR1,", "VER_MINOR2=:VER_MINOR2,",
                                    "VER_TEXT=:VER_TEXT,", "UPDATE_LOCK=:UPDATE_LOCK,", "READ_ONLY=:READ_ONLY"});

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A folder number: the text must be a number as a whole.
int FolderNumber(const std::string& text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        throw std::runtime_error("データフォルダ名が数字ではありません。(" + text + ")");
    return value;
}

void SetRowParams(db::Query& q, const TDataListRec& row)
{
    q.ParamByName("ENTTEXT").SetString(row.ENTTEXT);
    q.ParamByName("NENDO").SetInteger(row.NENDO);
    q.ParamByName("KISHU").SetDateTime(row.KISHU);
    q.ParamByName("KIMATU").SetDateTime(row.KIMATU);
    q.ParamByName("VER_MAJOR").SetInteger(row.VER_MAJOR);
    q.ParamByName("VER_MINOR1").SetInteger(row.VER_MINOR1);
    q.ParamByName("VER_MINOR2").SetInteger(row.VER_MINOR2);
    q.ParamByName("VER_TEXT").SetString(row.VER_TEXT);
    q.ParamByName("UPDATE_LOCK").SetInteger(row.UPDATE_LOCK);
    q.ParamByName("READ_ONLY").SetInteger(row.READ_ONLY);
}

void ShowChildRowMissing(int number)
{
    ShowUserMessage("C_DATALISTが更新出来ません。(" + std::to_string(number) + ")", TMsgDlgType::mtError,
                    {TMsgDlgBtn::mbYes});
}

}  // namespace

bool IsDataRootPath(const std::string& dataPath)
{
    std::string path = dataPath;
    while (!path.empty() && IsSeparator(path.back()))
        path.pop_back();
    const std::size_t last = path.find_last_of("/\\");
    if (last == std::string::npos)
        return false;
    const std::string parent = path.substr(0, last);
    const std::size_t before = parent.find_last_of("/\\");
    std::string name = before == std::string::npos ? parent : parent.substr(before + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "data";
}

int TTransferDataList::GetDataListRecord()
{
    const bool started = !DM->IBTransactionDEF.InTransaction();
    try {
        if (started)
            DM->IBTransactionDEF.Start();
        db::Query q(DM->IBDatabaseDEF, DM->IBTransactionDEF,
                    Lines({"SELECT COUNT(REC) AS RECCNT FROM DATALIST", "WHERE (GROUPID=:GROUPID)"}));
        q.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
        q.Open();
        const int count = q.FieldByName("RECCNT").AsInteger();
        q.Close();
        Rows.assign(static_cast<std::size_t>(count), TDataListRec{});
        q.SetSQL(
            Lines({"SELECT REC,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
                   "KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT FROM DATALIST",
                   "WHERE (GROUPID=:GROUPID)", "ORDER BY REC"}));
        q.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
        std::size_t index = 0;
        for (q.Open(); !q.Eof() && index < Rows.size(); q.Next(), ++index) {
            TDataListRec& row = Rows[index];
            row.REC = q.FieldByName("REC").AsInteger();
            row.GROUPID = SystemDef.GROUPID;
            row.ENTTEXT = q.FieldByName("ENTTEXT").AsString();
            row.SHOUGOU = q.FieldByName("SHOUGOU").AsString();
            row.NENDO = q.FieldByName("NENDO").AsInteger();
            row.KISHU = q.FieldByName("KISHU").AsDateTime();
            row.KIMATU = q.FieldByName("KIMATU").AsDateTime();
            row.KIKANTEXT = FormatDateTime("yyyy/mm/dd", row.KISHU) + " ～ " + FormatDateTime("yyyy/mm/dd", row.KIMATU);
            row.NETDRIVE = q.FieldByName("NETDRIVE").AsInteger();
            // Paths stay in this system's own separators.
            row.PASNAME = q.FieldByName("PASNAME").AsString();
            row.TANTOU = q.FieldByName("TANTOU").AsInteger();
            row.DATATYPE = q.FieldByName("DATATYPE").AsInteger();
            row.CODETYPE = q.FieldByName("CODETYPE").AsInteger();
            row.DATALOCK = q.FieldByName("DATALOCK").AsInteger();
            row.KYOYULOCK = q.FieldByName("KYOYULOCK").AsInteger();
            row.VER_MAJOR = q.FieldByName("VER_MAJOR").AsInteger();
            row.VER_MINOR1 = q.FieldByName("VER_MINOR1").AsInteger();
            row.VER_MINOR2 = q.FieldByName("VER_MINOR2").AsInteger();
            row.VER_TEXT = q.FieldByName("VER_TEXT").AsString();
        }
        return count;
    } catch (const std::exception& e) {
        // Logged with its place only: the caller says what failed to the
        // user, and a second box before its own would only repeat it.
        if (const auto* fb = dynamic_cast<const db::FbError*>(&e))
            HandleIBError(*fb, GetLocation, "");
        if (started && DM->IBTransactionDEF.InTransaction())
            DM->IBTransactionDEF.Commit();
        throw;
    }
}

void TTransferDataList::UpdateDataListRecord(std::size_t index, const std::string& dataPath,
                                             const std::string& mergedKindText)
{
    const TDataListRec& row = Rows.at(index);
    if (TrimZen(row.PASNAME).empty())
        throw std::runtime_error("データフォルダパスが不正です。\r処理を中止します。");
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDEF);
        db::Query q(DM->IBDatabaseDEF, DM->IBTransactionDEF);
        if (ConnectionMode == 1 || ConnectionMode == 2) {
            q.SetSQL(Lines({IsDataRootPath(dataPath) ? "UPDATE DATALIST" : "UPDATE DATALIST_EX", SetLines,
                            "WHERE PASNAME=:PASNAME"}));
            SetRowParams(q, row);
            q.ParamByName("PASNAME").SetString(row.PASNAME);
        } else if (mergedKindText != "10") {
            const std::string& path = row.PASNAME;
            q.SetSQL(Lines({"UPDATE DATALIST", SetLines, "WHERE REC=:REC"}));
            SetRowParams(q, row);
            q.ParamByName("REC").SetInteger(FolderNumber(path.substr(path.size() < 4 ? 0 : path.size() - 4)));
        } else {
            // A distributed child: a folder of two or three characters inside
            // its parent's four-digit folder.
            const std::string& path = row.PASNAME;
            const std::size_t size = path.size();
            std::string child;
            int rec = 0;
            if (size >= 7 && IsSeparator(path[size - 3])) {
                rec = FolderNumber(path.substr(size - 7, 4));
                child = path.substr(size - 2);
            } else if (size >= 8 && IsSeparator(path[size - 4])) {
                rec = FolderNumber(path.substr(size - 8, 4));
                child = path.substr(size - 3);
            } else {
                ShowChildRowMissing(1);
                return;
            }
            q.SetSQL(Lines({"SELECT * FROM Child_DATALIST", "WHERE (REC=:REC) and (PASNAME LIKE :PASNAME)"}));
            q.ParamByName("REC").SetInteger(rec);
            q.ParamByName("PASNAME").SetString("%" + child);
            q.Open();
            if (q.Eof()) {
                q.Close();
                ShowChildRowMissing(2);
                return;
            }
            const int rowNo = q.FieldByName("ROWNO").AsInteger();
            q.Close();
            q.SetSQL(Lines(
                {"UPDATE Child_DATALIST", SetLines, "WHERE (REC=:REC) and (ROWNO=:ROWNO) and (GROUPID=:GROUPID)"}));
            SetRowParams(q, row);
            q.ParamByName("REC").SetInteger(rec);
            q.ParamByName("ROWNO").SetInteger(rowNo);
            q.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
        }
        q.ExecSQL();
        transaction.Commit();
    } catch (const db::FbError& e) {
        HandleIBError(e, UpdateLocation, "");
        throw;
    }
}
