/*
 * Loads and saves the communication password and ID of the open company data, using TUSIN_ID row 1
 * for the cash-book kind and ACCDEF1 row 1 for every other kind. It also keeps the web-analysis
 * switch among the typed settings. Each database step runs inside Reported, which turns an
 * exception into one reported error and a nullopt result. A save returns what it actually stored,
 * so ApplyCommLogin can copy those same values into the accounting information afterwards.
 */
#include "comm/datafile/CommSettingsStore.h"

#include "comm/datafile/CommIdText.h"
#include "comm/datafile/DataFileErrors.h"
#include "dataselect/DataListSql.h"
#include "foundation/data/AccInf.h"
#include "foundation/stores/AccRegStore.h"
#include "platform/AsciiText.h"
#include "platform/db/Query.h"
#include "platform/db/WorkUnits.h"

#include <exception>
#include <functional>
#include <variant>

using datalist::Lines;

namespace comm {

namespace {

// This location is passed with every failure reported from this file.
constexpr const char* Location = "TUSIN_ID";
constexpr const char* WebGroup = "通信設定";
constexpr const char* WebCode = "クラウド区分";
constexpr const char* WebType = "整数";

// Runs work, whose unit has ended by the time a failure is reported.
bool Reported(const char* message, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        ReportDataFileError(e, Location, message);
        return false;
    }
}

}  // namespace

std::optional<TCommSettingValues> LoadCommSettings(db::Database& company, int kind)
{
    const bool cashBook = kind == kCashBookSettings;
    // These defaults are returned when the table has no row 1: an empty password and the empty ID
    // field.
    TCommSettingValues values{"", kEmptyCommIdField};
    const bool ok = Reported("通信設定", [&] {
        // The read runs in its own snapshot; the query text picks HOLDER from TUSIN_ID or
        // WEB_HOLDER from ACCDEF1.
        db::ReadSnapshot snapshot(company);
        db::Query q(company, snapshot.Tx(),
                    cashBook ? Lines({"SELECT PASWORD,HOLDER FROM TUSIN_ID ", "WHERE REC=:REC "})
                             : Lines({"SELECT PASWORD,WEB_HOLDER FROM ACCDEF1 ", "WHERE REC=:REC "}));
        q.ParamByName("REC").SetInteger(1);
        q.Open();
        if (!q.Eof()) {
            values.Password = q.FieldByName("PASWORD").AsString();
            // The stored ID is turned into field text, so an ID whose blank-free length is not
            // twelve loads as the empty field.
            values.IdField = CommIdFieldText(q.FieldByName(cashBook ? "HOLDER" : "WEB_HOLDER").AsString());
        }
        q.Close();
    });
    if (!ok)
        return std::nullopt;
    return values;
}

std::optional<TSavedCommLogin> SaveCommSettings(db::Database& company, int kind, const TCommSettingValues& values,
                                                std::optional<int> cloudLine, const char* message)
{
    const bool cashBook = kind == kCashBookSettings;
    // Only the cash-book ID is trimmed of blanks and control characters. For example, the field
    // "AB  -    -    " is stored as "AB" in TUSIN_ID but as "AB" plus ten blanks in ACCDEF1.
    const std::string id = cashBook ? std::string(ascii::TrimBlanksAndControls(StoredCommId(values.IdField)))
                                    : StoredCommId(values.IdField);
    const bool ok = Reported(message, [&] {
        db::WriteUnit unit(company);
        db::Query q(company, unit.Tx());
        // There are three statements: TUSIN_ID for the cash book, ACCDEF1 with CLOUD_LINE when an
        // area is given, and ACCDEF1 without it otherwise; any area passed with the cash-book kind
        // is ignored.
        if (cashBook)
            q.SetSQL(Lines({"UPDATE TUSIN_ID SET PASWORD=:PASWORD,HOLDER=:HOLDER ", "WHERE REC=:REC "}));
        else if (cloudLine)
            q.SetSQL(Lines({"UPDATE ACCDEF1 SET PASWORD=:PASWORD,WEB_HOLDER=:WEB_HOLDER,CLOUD_LINE=:CLOUD_LINE ",
                            "WHERE REC=:REC "}));
        else
            q.SetSQL(Lines({"UPDATE ACCDEF1 SET PASWORD=:PASWORD,WEB_HOLDER=:WEB_HOLDER ", "WHERE REC=:REC "}));
        q.ParamByName("PASWORD").SetString(values.Password);
        q.ParamByName(cashBook ? "HOLDER" : "WEB_HOLDER").SetString(id);
        // The CLOUD_LINE parameter exists only in the second statement, so it is set under the
        // same condition that chose that statement.
        if (!cashBook && cloudLine)
            q.ParamByName("CLOUD_LINE").SetInteger(*cloudLine);
        q.ParamByName("REC").SetInteger(1);
        q.ExecSQL();
        q.Close();
        // Commit is the last step inside the lambda, so an exception at any earlier step leaves
        // the unit uncommitted.
        unit.Commit();
    });
    if (!ok)
        return std::nullopt;
    // Id is the value actually written (trimmed for the cash book), not the field text.
    return TSavedCommLogin{cashBook, values.Password, id};
}

void ApplyCommLogin(const TSavedCommLogin& saved, TACCINF& info)
{
    // Slot 1 holds the cash-book login and slot 0 the communication login; only the communication
    // login is also copied into PASWORD and WEB_HOLDER.
    const std::size_t slot = saved.CashBook ? 1 : 0;
    info.CommPasswords[slot] = saved.Password;
    info.CommHolders[slot] = saved.Id;
    if (!saved.CashBook) {
        info.PASWORD = saved.Password;
        info.WEB_HOLDER = saved.Id;
    }
}

int ReadWebAnalysisSwitch()
{
    AccRegValue value;
    // The default "0" is passed with the read, and a value not held as a 32-bit integer is
    // returned as 0.
    GetAccReg(WebGroup, WebCode, WebType, "0", value);
    const auto* number = std::get_if<std::int32_t>(&value);
    return number ? *number : 0;
}

void WriteWebAnalysisSwitch(int value)
{
    // The value is written as a 32-bit integer, the type the read accepts.
    PutAccReg(WebGroup, WebCode, WebType, AccRegValue{std::int32_t{value}});
}

}  // namespace comm
