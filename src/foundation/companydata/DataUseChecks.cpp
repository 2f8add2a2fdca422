/*
 * Implements the two questions asked before a data folder is opened: does the user know the data
 * password, and may the logged-on operator use every facility of the data. Both let an empty
 * folder or one whose database file is missing for the mode through at once, then run their check
 * through OnFolderDatabase, which connects the data module's company database for the folder, runs
 * the check in a transaction joined to the data module's transaction, commits, and disconnects
 * again. Each check shows its own refusal to the user; errors are shown only when no caller
 * transaction was open.
 */
#include "foundation/companydata/DataUseChecks.h"

#include "foundation/companydata/AccInfoReader.h"
#include "foundation/companydata/DataInfoDatabase.h"
#include "foundation/data/DataModule.h"
#include "foundation/data/DataModuleChecks.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/data/SitenList.h"
#include "foundation/program/SystemDef.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"

#include <exception>
#include <functional>

namespace {

// Runs the check on the folder's database, connected for the call. Errors
// are reported only when the check ran in a transaction of its own: inside
// a caller's transaction the caller decides. The result stays as the check
// had set it when an error came.
bool OnFolderDatabase(const std::string& folder, const char* location, const char* failed,
                      const std::function<void(bool& result)>& check)
{
    // Starts false, so a failed connection, or an error before the check sets it, counts as a
    // refusal.
    bool result = false;
    if (!DM->fnAccDatConnected(SystemDef.HOSTNAME, folder, false))
        return result;
    // Read before the joined transaction is made, so it reflects only a transaction the caller
    // already had open.
    bool ownTransaction = !DM->IBTransactionDAT.InTransaction();
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDAT);
        check(result);
        transaction.Commit();
    } catch (const db::FbError& error) {
        if (ownTransaction)
            HandleIBError(error, location, failed);
    } catch (const std::exception& error) {
        if (ownTransaction)
            ShowErrorMessage(failed, error.what(), TMsgDlgType::mtError);
    }
    // Reached after a commit and after either caught error alike, so the folder's connection never
    // outlives the call in those cases.
    DM->fnAccDatDisConnected(folder, false, false);
    return result;
}

}  // namespace

bool TDataUseChecks::IsDataPasswordAuth(const std::string& folder)
{
    if (folder.empty() || !TDataInfoDatabase::FolderDatabaseExists(folder, mode_))
        return true;
    return OnFolderDatabase(folder, "TDataInfomation.IsDataPasswordAuth", "データのパスワード認証に失敗しました。",
                            [](bool& result) {
                                // When the data's information cannot be read the result stays
                                // false and the refusal below is shown; with no checks module the
                                // password counts as known.
                                if (fnGetAccInfo()) {
                                    IDataModuleChecks* checks = DataModuleChecks();
                                    result = checks == nullptr || checks->InputDataPassword();
                                }
                                if (!result)
                                    ShowUserMessage(
                                        "このデータに設定されている「パスワード」と一致しませんでした。\r"
                                        "他のデータを選択して下さい。",
                                        TMsgDlgType::mtInformation);
                            });
}

bool TDataUseChecks::IsDataSiyouKengen(const std::string& folder)
{
    if (folder.empty() || !TDataInfoDatabase::FolderDatabaseExists(folder, mode_))
        return true;
    // An unrestricted operator, or no checks module, passes without the database being connected
    // at all.
    IDataModuleChecks* checks = DataModuleChecks();
    if (checks == nullptr || checks->IsOpeUnrestricted())
        return true;
    return OnFolderDatabase(
        folder, "TDataInfomation.IsDataSiyouKengen", "データ使用権限の問い合わせに失敗しました。",
        [checks](bool& result) {
            TSitenList list;
            // An operator without facility definitions is refused before any list is read.
            result = checks->HasOpeDefSisetu();
            if (result) {
                // Every facility of the data must be permitted to the operator.
                fnGetAccInfo();
                list.SetSitenTransaction(DM->IBTransactionDAT);
                list.Kinds = SitenKindFacilities;
                // Counts every facility of the data (-1), then only those permitted to the
                // operator's code; equal counts mean nothing is withheld. Example: the data has 5
                // facilities and the operator is permitted 4, so 4 ≠ 5 and the refusal is shown.
                list.RefreshSitenList(-1);
                const std::int32_t all = list.Count;
                list.RefreshSitenList(SystemDef.OPCODE);
                result = list.Count == all;
            }
            if (!result)
                ShowUserMessage(
                    "このデータを扱う権限がありません、他のデータを選択して下さい。\r"
                    "権限を付与するには管理者でログインし、「オペレータ登録」より[選択中のデータを処理します]"
                    "にチェックを入れて下さい。",
                    TMsgDlgType::mtInformation);
        });
}
