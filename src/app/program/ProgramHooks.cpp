#include "app/program/ProgramHooks.h"

#include "app/program/DataFolderRecord.h"
#include "foundation/data/DataInfomationRec.h"
#include "foundation/data/DataModule.h"
#include "foundation/backup/DatabaseBackup.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/SystemDef.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/db/JoinedTransaction.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QVariant>

namespace {

// Sets the hourglass for the life of a launch, whichever way it ends.
class HourglassCursor final {
public:
    HourglassCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~HourglassCursor() { QGuiApplication::restoreOverrideCursor(); }
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;

    static bool Up()
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }
};

TProcessParams ParamLines(const std::string& text)
{
    TProcessParams lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // "\r\n" is one line break.
        start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

// A screen started without waiting is still open when Execute returns: the
// launcher must not free it, its own close handling does (a form closed
// with caFree deletes itself). One that is not showing has nothing left to
// close it and goes now; what a form keeps after its close is freed when
// the program ends, as a form the application owns is.
void LeaveToItsOwnClose(std::unique_ptr<IProcessForm> form)
{
    auto* object = dynamic_cast<QObject*>(form.get());
    if (object == nullptr || !object->property("visible").toBool())
        return;
    form.release();
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, object, &QObject::deleteLater);
}

constexpr const char* NotValidatedMessage =
    "データ検証を実行できませんでした。\r"
    "データの破損は確認されていないため、破損データとしての記録は行いません。";
constexpr const char* InUseMessage =
    "データが使用中のため、データ検証を実行できませんでした。\r"
    "データを使用している人がいない時に検証して下さい。\r"
    "データの破損は確認されていないため、破損データとしての記録は行いません。";

void MarkDamagedInDataList(const std::string& folder)
{
    if (!DM)
        return;
    std::int32_t rec = 0;
    std::int32_t rowNo = 0;
    DM->GetDataListRec(folder, rec, rowNo);
    if (rec <= 0)
        return;
    db::JoinedTransaction joined(DM->IBTransactionDEF);
    db::Query query(DM->IBDatabaseDEF, DM->IBTransactionDEF);
    if (rowNo == 0) {
        query.SetSQL("UPDATE DATALIST SET DATA_STATUS=1 WHERE REC=:REC");
    } else {
        query.SetSQL("UPDATE CHILD_DATALIST SET DATA_STATUS=1 WHERE REC=:REC AND ROWNO=:ROWNO");
        query.ParamByName("ROWNO").SetInteger(rowNo);
    }
    query.ParamByName("REC").SetInteger(rec);
    query.ExecSQL();
    joined.Commit();
}

}  // namespace

std::int32_t MainShowHook(std::int32_t, const std::string&)
{
    return 0;
}

std::unique_ptr<IProcessForm> FindProcessClass(const std::string& processName)
{
    const TProcessFormClass formClass = GetProcessClass(processName);
    return formClass != nullptr ? formClass() : nullptr;
}

std::int32_t ExecuteProcess(const std::string& processName, std::int32_t mode, const std::string& paramText)
{
    if (processName.empty() || HourglassCursor::Up())
        return -1;
    const HourglassCursor hourglass;
    std::unique_ptr<IProcessForm> form = FindProcessClass(processName);
    if (!form) {
        ShowUserMessage(
            "処理を起動するためのインターフェースが実装されていません。\r"
            "ライブラリのロードに失敗した可能性があります。",
            TMsgDlgType::mtError);
        return -1;
    }
    TProcessParams params = ParamLines(paramText);
    params.push_back(ProcessFormStyleLine(mode == 1));
    form->SetParams(params);
    const bool modal = mode == 1;
    // A screen's failure ends its run with its message, never the program
    // that started it.
    std::int32_t result = -1;
    RunAtEdge([&] { result = form->Execute(modal); });
    if (!modal)
        LeaveToItsOwnClose(std::move(form));
    return result;
}

std::int32_t VerifyDataFile(const std::string& host, const std::string& folder, std::int32_t silent)
{
    SystemDef.DataDamaged = 0;
    const std::string database = folder + "/" + DataDbFileName;
    const bool overTcp = !host.empty() && host != "127.0.0.1";
    const TValidationResult result =
        ValidateDataBase(overTcp ? ServiceProtocolTcp : ServiceProtocolLocal, host, database);
    if (result.Verdict == TValidationVerdict::Sound)
        return DataCheckSound;
    if (result.Verdict == TValidationVerdict::NotValidated) {
        // Data in use by another program, an unreachable server or a refused
        // login is no sign of damage: the data stays choosable and unmarked.
        // Nor is it a sign of soundness, so the answer is neither.
        // Data in use is said in the program's words alone: the engine's
        // text for it speaks of a damaged database, which the message
        // rightly denies.
        if (silent != 1 && result.InUse)
            ShowUserMessage(InUseMessage, TMsgDlgType::mtWarning);
        else if (silent != 1)
            ShowErrorMessage(NotValidatedMessage, result.Reason, TMsgDlgType::mtWarning);
        return DataCheckNotValidated;
    }
    SystemDef.DataDamaged = 1;
    if (silent != 1)
        ShowUserMessage(
            "データ検証の結果、このデータは破損している恐れがあります。\r"
            "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
            "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。",
            TMsgDlgType::mtError);
    try {
        MarkDamagedInDataList(folder);
    } catch (const std::exception&) {
        // The check's answer stands even when the list cannot be marked.
    }
    try {
        SetDataStatus(folder, DataStatusDamaged);
    } catch (const std::exception&) {
        // Likewise for the information file.
    }
    return DataCheckDamaged;
}

void InstallProgramHooks()
{
    MenuCallbackHook = MainShowHook;
    ProcessLauncherHook = ExecuteProcess;
    DataCheckHook = VerifyDataFile;
}

void ClearProgramHooks()
{
    MenuCallbackHook = nullptr;
    ProcessLauncherHook = nullptr;
    DataCheckHook = nullptr;
}
