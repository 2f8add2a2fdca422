#include "comm/datafile/CommSettingsStore.h"

#include "comm/datafile/CommIdText.h"
#include "comm/datafile/DataFileErrors.h"
#include "dataselect/DataListSql.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/stores/AccRegStore.h"
#include "platform/AsciiText.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/TransactionOptions.h"

#include <exception>
#include <functional>
#include <variant>

using datalist::Lines;

namespace comm {

namespace {

constexpr const char* Location = "TUSIN_ID";
constexpr const char* WebGroup = "通信設定";
constexpr const char* WebCode = "クラウド区分";
constexpr const char* WebType = "整数";

// Runs body in a transaction of its own on the company database, committed
// when it returns; a failure is reported and rolled back.
bool InOwnTransaction(const char* message, const std::function<void(db::Transaction&)>& body)
{
    db::Transaction transaction(DM->IBDatabaseDAT, db::TransactionOptions::ReadCommitted());
    try {
        transaction.Start();
        body(transaction);
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        ReportDataFileError(e, Location, message);
        try {
            if (transaction.InTransaction())
                transaction.Rollback();
        } catch (const std::exception&) {
            // A lost connection has rolled back already.
        }
        return false;
    }
}

}  // namespace

std::optional<TCommSettingValues> LoadCommSettings(int kind)
{
    const bool cashBook = kind == kCashBookSettings;
    TCommSettingValues values{"", kEmptyCommIdField};
    const bool ok = InOwnTransaction("通信設定", [&](db::Transaction& transaction) {
        db::Query q(DM->IBDatabaseDAT, transaction,
                    cashBook ? Lines({"SELECT PASWORD,HOLDER FROM TUSIN_ID ", "WHERE REC=:REC "})
                             : Lines({"SELECT PASWORD,WEB_HOLDER FROM ACCDEF1 ", "WHERE REC=:REC "}));
        q.ParamByName("REC").SetInteger(1);
        q.Open();
        if (!q.Eof()) {
            values.Password = q.FieldByName("PASWORD").AsString();
            values.IdField = CommIdFieldText(q.FieldByName(cashBook ? "HOLDER" : "WEB_HOLDER").AsString());
        }
        q.Close();
    });
    if (!ok)
        return std::nullopt;
    return values;
}

bool SaveCommSettings(int kind, const TCommSettingValues& values, std::optional<int> cloudLine, const char* message)
{
    const bool cashBook = kind == kCashBookSettings;
    const std::string id = cashBook ? std::string(ascii::TrimBlanksAndControls(StoredCommId(values.IdField))) : StoredCommId(values.IdField);
    const bool ok = InOwnTransaction(message, [&](db::Transaction& transaction) {
        db::Query q(DM->IBDatabaseDAT, transaction);
        if (cashBook)
            q.SetSQL(Lines({"UPDATE TUSIN_ID SET PASWORD=:PASWORD,HOLDER=:HOLDER ", "WHERE REC=:REC "}));
        else if (cloudLine)
            q.SetSQL(Lines({"UPDATE ACCDEF1 SET PASWORD=:PASWORD,WEB_HOLDER=:WEB_HOLDER,CLOUD_LINE=:CLOUD_LINE ",
                            "WHERE REC=:REC "}));
        else
            q.SetSQL(Lines({"UPDATE ACCDEF1 SET PASWORD=:PASWORD,WEB_HOLDER=:WEB_HOLDER ", "WHERE REC=:REC "}));
        q.ParamByName("PASWORD").SetString(values.Password);
        q.ParamByName(cashBook ? "HOLDER" : "WEB_HOLDER").SetString(id);
        if (!cashBook && cloudLine)
            q.ParamByName("CLOUD_LINE").SetInteger(*cloudLine);
        q.ParamByName("REC").SetInteger(1);
        q.ExecSQL();
    });
    if (!ok)
        return false;
    const std::size_t slot = cashBook ? 1 : 0;
    AccInf.CommPasswords[slot] = values.Password;
    AccInf.CommHolders[slot] = id;
    if (!cashBook) {
        AccInf.PASWORD = values.Password;
        AccInf.WEB_HOLDER = id;
    }
    return true;
}

int ReadWebAnalysisSwitch()
{
    AccRegValue value;
    GetAccReg(WebGroup, WebCode, WebType, "0", value);
    const auto* number = std::get_if<std::int32_t>(&value);
    return number ? *number : 0;
}

void WriteWebAnalysisSwitch(int value)
{
    PutAccReg(WebGroup, WebCode, WebType, AccRegValue{std::int32_t{value}});
}

}  // namespace comm
