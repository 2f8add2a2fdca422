/*
 * Saves and restores one text per operator and screen in the system database's style table. Both
 * operations build the style name from the screen name and keep it and the text in styleName_ and
 * value_. They then hand the read or the write to ReadStyleText or WriteStyleText inside
 * RunInSystemTransaction, which owns the transaction handling and the error display.
 */
#include "foundation/stores/GamenKeyValue.h"

#include "foundation/program/SystemDef.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/data/QueryFactory.h"
#include "foundation/text/StringUtils.h"
#include "foundation/stores/StyleColorStore.h"
#include "platform/AsciiText.h"
#include "platform/Cp932.h"
#include "platform/db/FbError.h"
#include "platform/db/Transaction.h"

#include <stdexcept>

namespace {

constexpr const char* kPrefix = "020-";
constexpr int kStyleNameBytes = 40;
constexpr std::size_t kValueBytes = 1024;

// Runs work in the system-database transaction. Only a failure of a run
// that started the transaction is shown (and that transaction committed all
// the same, so that what went through stays); inside a caller's
// transaction the failure is dropped.
template <typename Work>
void RunInSystemTransaction(const char* location, const char* message, Work work)
{
    // Without a data module there is no transaction to start, join or end.
    db::Transaction* transaction = DM ? &DM->IBTransactionDEF : nullptr;
    const bool callerActive = transaction && transaction->InTransaction();
    const auto endOwn = [&] {
        // Ends only a transaction that this run started and that is still open; a commit that
        // fails is followed by a rollback.
        if (callerActive || !transaction || !transaction->InTransaction())
            return;
        try {
            transaction->Commit();
        } catch (const db::FbError&) {
            transaction->Rollback();
        }
    };
    try {
        auto query = CreateAccSQL("ACCDEF", false);
        if (!query)
            throw std::runtime_error("no data module");
        if (!callerActive)
            transaction->Start();
        work(*query);
        endOwn();
    } catch (const db::FbError& error) {
        // Inside the caller's transaction an error is swallowed with no message, and nothing is
        // ended.
        if (callerActive)
            return;
        HandleIBError(error, location, message);
        endOwn();
    } catch (const std::exception& error) {
        if (callerActive)
            return;
        ShowErrorMessage(message, error.what(), TMsgDlgType::mtError);
        endOwn();
    }
}

}  // namespace

// The operator code is taken once, at construction; a later logon does not change it.
TGamenKeyValue::TGamenKeyValue() : opCode_(SystemDef.OPCODE) {}

std::string TGamenKeyValue::StyleNameOf(const std::string& screenName)
{
    return std::string(ascii::TrimBlanks(FixLenStrL(ascii::Upper(kPrefix + screenName), kStyleNameBytes)));
}

void TGamenKeyValue::FukugenValue(const std::string& screenName, std::string& value)
{
    // value_ is cleared even when nothing is read, and value itself is written only when a row is
    // found.
    value_.clear();
    if (opCode_ == 0 || screenName.empty())
        return;
    styleName_ = StyleNameOf(screenName);
    RunInSystemTransaction("TGamenValue.FukugenValue", "前回の画面値の取得に失敗しました。", [&](db::Query& q) {
        const bool found = ReadStyleText(q, opCode_, styleName_, value_);
        if (found)
            value = value_;
    });
}

void TGamenKeyValue::HozonValue(const std::string& screenName, const std::string& value)
{
    if (opCode_ == 0 || screenName.empty())
        return;
    styleName_ = StyleNameOf(screenName);
    value_ = TrimZen(value);
    // Only a text longer than 1024 CP932 bytes is cut, and the cut text is trimmed again.
    if (cp932::ByteWidth(value_) > kValueBytes)
        value_ = std::string(ascii::TrimBlanks(FixLenStrL(value_, static_cast<int>(kValueBytes))));
    RunInSystemTransaction("TGamenValue.HozonValue", "画面値の保存に失敗しました。",
                           [&](db::Query& q) { WriteStyleText(q, opCode_, styleName_, value_); });
}
