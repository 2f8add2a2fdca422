#include "foundation/data/DataModule.h"

#include "foundation/data/DataModuleChecks.h"
#include "foundation/data/DataPasswordCheck.h"
#include "foundation/data/InUseLeftNotice.h"
#include "foundation/data/LimboNotice.h"
#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/files/DataFileSetAside.h"
#include "foundation/files/FolderOps.h"
#include "foundation/text/StringUtils.h"
#include "platform/AsciiText.h"
#include "platform/DataFileLock.h"
#include "platform/NumberText.h"
#include "platform/SpecialFolders.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/LimboRecovery.h"
#include "platform/db/ServiceManager.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <string_view>
#include <utility>

std::unique_ptr<TDM> DM;

namespace {

// The page cache of the company data's attachment, in pages (see TDM::TDM).
constexpr int CompanyPageCache = 1024;

const char* const kDefConnectFailed = "システムデータベースの接続処理に失敗しました。";
const char* const kDatConnectFailed =
    "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
    "使用中の可能性がありますので接続パスを確認して下さい。";
const char* const kInConnectionFailed = "データベースの使用情報の取得に失敗しました。";
const char* const kDropFailed = "ユーザーデータベースの削除処理に失敗しました。\r接続パスを確認して下さい。";
// The engine refuses to drop a database another attachment has open: the
// path is right, another workstation uses the data.
const char* const kDropInUse =
    "ユーザーデータベースの削除処理に失敗しました。\r他のワークステーションがこのデータを使用中です。";
constexpr std::int32_t kLockTimeout = 335544510;  // the drop's wait for the other attachments

// The engine's answers for a file it cannot read as a database at all: not
// one, of another on-disk structure, or broken where the engine looks first.
// A file that is missing, locked or out of reach is none of them.
bool UnreadableAsDatabase(std::int32_t code)
{
    constexpr std::int32_t codes[] = {
        335544323,  // isc_bad_db_format
        335544335,  // isc_db_corrupt
        335544333,  // isc_bug_check
        335544379,  // isc_wrong_ods
        335544394,  // isc_badodsver
        335544649,  // isc_bad_checksum
    };
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// The open's message: led by the system's reason where the system named
// one (the in-use mark beside the data could not be written on a full disk,
// say), since the file itself is then neither missing nor damaged.
std::string DatConnectFailure(const std::optional<std::string>& cause)
{
    return cause ? "ユーザーデータベースの接続処理に失敗しました。\r" + *cause : std::string(kDatConnectFailed);
}
std::string DatConnectFailure(const std::exception& error)
{
    return WithEngineStuckCause(error, DatConnectFailure(KnownWriteFailureCause(SystemCauseOf(error))));
}
// The engine's refusal to open the file for writing has its cause too (a
// folder the program may not write, a read-only place): the file is there
// and whole, and the path is right.
std::string DatConnectFailure(const db::FbError& error, const std::string& localFile)
{
    if (!IsReadWriteRefusal(error))
        return kDatConnectFailed;
    return DatConnectFailure(ReadWriteRefusalCause(localFile));
}

// The open's refusal of data that another program has attached: its lock on
// the data file says so, and the engine must not come in beside the other
// program's, which does not know of it.
constexpr const char* kDatInUseElsewhere = "このデータは他のオペレータが使用中です。";

// The lock on a company data file, for an attach of it: stand-alone mode
// opens the file itself, so its lock is taken first; empty when another
// program holds it. The server modes reach the file through the server,
// which alone opens it: no lock there.
std::optional<platform::DataFileLock> CompanyFileLock(const std::string& file)
{
    if (ConnectionMode != 0)
        return platform::DataFileLock();
    return platform::DataFileLock::Take(file);
}

bool HeldByAnotherProgram(const std::string& file)
{
    return ConnectionMode == 0 && platform::DataFileLock::Test(file) == platform::DataFileHolder::AnotherProcess;
}

// The open's refusal of such data, in the in-use words of the steps that
// find data attached elsewhere; false.
bool RefuseDataInUse()
{
    ShowUserMessage(DatConnectFailure(std::string(kDatInUseElsewhere)), TMsgDlgType::mtWarning);
    return false;
}

// Whatever failed after the attach (the in-use mark, the read of the
// data's facts), the data is not open: an attachment kept would hold the
// file in this process while its information file says nobody has it, and
// would stand in the way of the data check.
void DetachFailedOpen(db::Database& data) noexcept
{
    try {
        data.Detach();
    } catch (const std::exception&) {
        // The connection is closed all the same (a lost server objects to
        // the detach); the open's own failure is what the user is told.
    }
}

std::string JoinPath(const std::string& folder, const std::string& file)
{
    return ExcludePathDelim(folder) + "/" + file;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The same file whatever "." or ".." or doubled separators the texts carry;
// the case is kept (the file system tells cases apart).
std::string SamePathKey(const std::string& path)
{
    std::string slashes = path;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    return std::filesystem::path(slashes).lexically_normal().string();
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

void TDMTimer::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (OnEnabledChanged)
        OnEnabledChanged(enabled);
}

TDM::TDM()
    : IBTransactionDEF(IBDatabaseDEF, db::TransactionOptions::ReadCommitted()),
      IBTransactionDAT(IBDatabaseDAT, db::TransactionOptions::ReadCommitted()),
      IBTransactionDATSS(IBDatabaseDAT, db::TransactionOptions::Snapshot()),
      IBTransFileMan(IBFileMan, db::TransactionOptions::ReadCommitted()),
      IBQSysDefGet(IBDatabaseDEF, IBTransactionDEF),
      IBQSysDefPut(IBDatabaseDEF, IBTransactionDEF),
      QueryDef(IBDatabaseDEF, IBTransactionDEF),
      IBSQLDEF(IBDatabaseDEF, IBTransactionDEF),
      IBQACC1(IBDatabaseDAT, IBTransactionDAT),
      IBQACC2(IBDatabaseDAT, IBTransactionDAT),
      IBQueryFileMan(IBFileMan, IBTransFileMan),
      IBSQLFileMan(IBFileMan, IBTransFileMan)
{
    for (db::Query* query : {&IBQSysDefGet, &IBQSysDefPut, &QueryDef, &IBQACC1, &IBQACC2, &IBQueryFileMan})
        query->SetAutoStart(true);
    IBSQLDEF.SetParamCheck(true);
    // The trial balance walks the accounts and reads each account's period
    // rows twice (its own row, then its sub-accounts'), and an account's
    // rows lie across the whole balance table: with the engine's 256 pages
    // the second read went to the file again. 1,024 pages (16 MB at most,
    // filled only as far as the data is read) hold an account's rows
    // between the two reads. Release build, quiet machine: the export took
    // 1.3 times an aggregate SELECT of the balance table at 10,000
    // sub-accounts with 1,024 pages as with 2,048, and about 2.2 against
    // 2.0 at 100,000 (medians of alternated runs, within their scatter),
    // peaking at 294 MB against 310 MB; before the walk it took 2.4 and 3.9
    // times, peaking at 283 MB. 4,096 pages peaked at 344 MB.
    IBDatabaseDAT.SetPageCache(CompanyPageCache);
    // The log puts the server in front itself.
    CompanyDatabaseNameHook = [this] { return db::ConnectionPath(IBDatabaseDAT.DatabaseName()); };
}

TDM::~TDM()
{
    CompanyDatabaseNameHook = nullptr;
}

std::string TDM::DatabaseConnectionName(const std::string& host, const std::string& folder, const std::string& file)
{
    const std::string path = JoinPath(folder, file);
    if (ConnectionMode == 0)
        return db::ConnectionString("", path);
    if (Trimmed(host).empty())
        throw db::FbError("no database server host is set for the client/server connection to " + path);
    return db::ConnectionString(host, path);
}

void TDM::AttachLogged(db::Database& database, const std::string& connectionName, const char* location,
                       platform::DataFileLock fileLock)
{
    try {
        database.Attach(connectionName, SystemDef.USER, SystemDef.PASSWORD, std::move(fileLock));
    } catch (const std::exception& error) {
        LogConnectionFailure(location, connectionName, error.what());
        throw;
    }
}

void TDM::EndLimboTransactions()
{
    try {
        const std::string stuck =
            UndecidedLimboText(db::ResolveLimboTransactions(IBDatabaseDAT, SystemDef.USER, SystemDef.PASSWORD));
        if (!stuck.empty())
            ShowUserMessage(stuck, TMsgDlgType::mtWarning);
    } catch (const db::FbError& error) {
        // The data opened; only the look for leftovers failed.
        HandleIBError(error, "TDM.EndLimboTransactions", "");
    }
}

bool TDM::fnAccDefConnected(std::string host, bool report)
{
    if (host.empty())
        host = SystemDef.HOSTNAME;
    if (IBDatabaseDEF.Connected())
        return true;
    try {
        AttachLogged(IBDatabaseDEF, DatabaseConnectionName(host, SystemDef.SYSDIR, SysDbFileName),
                     "TDM.fnAccDefConnected");
        return IBDatabaseDEF.Connected();
    } catch (const db::FbError& error) {
        if (!report)
            throw;
        HandleIBError(error, "TDM.fnAccDefConnected", kDefConnectFailed);
        return false;
    } catch (const std::exception& error) {
        if (!report)
            throw;
        ShowErrorMessage(WithEngineStuckCause(error, kDefConnectFailed), error.what(), TMsgDlgType::mtError);
        return false;
    }
}

bool TDM::LocalOrServerFileExists(const std::string& path) const
{
    switch (ConnectionMode) {
    case 0: {
        std::error_code ignored;
        return std::filesystem::is_regular_file(path, ignored);
    }
    case 1:
    case 2:
        // Without the server-side test the connect itself finds out.
        return ServerFiles == nullptr || ServerFiles->FileExists(path, ConnectionMode);
    default:
        return false;
    }
}

bool TDM::fnFileManConnected(std::string host)
{
    try {
        if (!LocalOrServerFileExists(JoinPath(SystemDef.SYSDIR, FileManDbFileName)))
            return false;
        if (host.empty())
            host = SystemDef.HOSTNAME;
        if (IBFileMan.Connected())
            return true;
        AttachLogged(IBFileMan, DatabaseConnectionName(host, SystemDef.SYSDIR, FileManDbFileName),
                     "TDM.fnFileManConnected");
        return IBFileMan.Connected();
    } catch (const std::exception&) {
        return false;
    }
}

bool TDM::MayBeDataDamage(const db::FbError& error)
{
    const std::int32_t code = error.IBErrorCode();
    // 0: raised by the database layer, not by the engine; an I/O error: the
    // file is missing or cannot be opened.
    return code != 0 && code != IoErrorCode && !IsAccessFailure(code);
}

bool TDM::fnAccDatConnected(std::string host, std::string folder, bool markInUse)
{
    if (host.empty())
        host = SystemDef.HOSTNAME;
    if (folder.empty())
        folder = SystemDef.DataDir;
    try {
        IBDatabaseDAT.Detach();
        // Data another program has open is neither put back nor attached.
        const std::string file = JoinPath(folder, DataDbFileName);
        if (HeldByAnotherProgram(file))
            return RefuseDataInUse();
        // A file of this computer that an interrupted step left set aside
        // goes back before the data opens: what stands at the data file's
        // name may be half written.
        if (host.empty())
            RecoverSetAsideDataOf(SystemDef.TempDir, file);
        std::optional<platform::DataFileLock> fileLock = CompanyFileLock(file);
        if (!fileLock)
            return RefuseDataInUse();
        AttachLogged(IBDatabaseDAT, DatabaseConnectionName(host, folder, DataDbFileName), "TDM.fnAccDatConnected",
                     std::move(*fileLock));
        EndLimboTransactions();
        if (markInUse && DataFolderState != nullptr) {
            TDataInfomationRec info;
            // Facts that could not be read (a damaged page, an I/O error;
            // the reader has told the user) open nothing: the half-read
            // record would write blanks and zeros over the folder's facts
            // in its information file, and the data is not sound to work on.
            if (!DataFolderState->GetDataInfoRec(info)) {
                DetachFailedOpen(IBDatabaseDAT);
                return false;
            }
            info.STATUS = DataStatusInUse;
            info.OPCODE = SystemDef.OPCODE;
            info.OPERATOR = SystemDef.OPNAME;
            // Whether a mark left behind is this computer's to take back
            // is told by this name: the operator code alone is the same on
            // every workstation he logs on at.
            info.COMPUTERNAME = folders::ComputerName();
            if (ConnectionMode == 0)
                DataFolderState->WriteDataInfo(folder, "", info);
        }
        return IBDatabaseDAT.Connected();
    } catch (const db::FbError& error) {
        DetachFailedOpen(IBDatabaseDAT);
        HandleIBError(error, "TDM.fnAccDatConnected",
                      DatConnectFailure(error, ConnectionMode == 0 ? JoinPath(folder, DataDbFileName) : ""));
        // Validating a healthy file that merely could not be opened (a wrong
        // password, a lock, a lost server) would mark it damaged in the data
        // list and in its information file.
        if (MayBeDataDamage(error))
            CallDataCheckEvent(host, folder, 1, false);
        return false;
    } catch (const std::exception& error) {
        DetachFailedOpen(IBDatabaseDAT);
        ShowErrorMessage(DatConnectFailure(error), error.what(), TMsgDlgType::mtError);
        return false;
    }
}

bool TDM::fnAccDatDisConnected(std::string folder, bool refreshInfo, bool refreshList)
{
    if (folder.empty())
        folder = SystemDef.DataDir;
    const bool listRefresh = refreshList && ProgramKind != 1 && DataListAccess != nullptr && DataFolderState != nullptr;
    bool freed = true;
    if ((refreshInfo || listRefresh) && DataFolderState != nullptr) {
        TDataInfomationRec info;
        DataFolderState->GetDataInfoRec(info);
        info.STATUS = DataStatusFree;
        if (refreshInfo && ConnectionMode == 0) {
            // A folder whose information file cannot be written (a full
            // disk, a folder gone) still has its data closed: the file keeps
            // "in use", which the data selection takes back for this
            // operator on this computer, and the user is told which file and
            // why.
            try {
                DataFolderState->WriteDataInfo(folder, "", info);
            } catch (const IniFileError& error) {
                freed = false;
                ShowUserMessage(InUseLeftText(error), TMsgDlgType::mtError);
            }
        }
        if (listRefresh) {
            const std::unique_ptr<IDataListController> list = DataListAccess->CreateDataListController();
            if (list) {
                list->SetListMode(ConnectionMode);
                list->SetDataPlace(SystemDef.DataPlaceNo);
                TDataListRec row;
                list->InitDataListRecord(row, folder);
                // A child folder is looked up among the child rows.
                row.GASSAN = info.GASSANKBN;
                list->GetDataListRecord(1, row, true);
                // The data code goes to the row's data-code column; the name
                // the user gave the row stays as stored.
                row.GROUPID = SystemDef.GROUPID;
                row.DATACODE = info.CODE;
                row.SHOUGOU = info.SHOUGOU;
                row.NENDO = info.NENDO;
                row.KISHU = StrToDateDef0(info.KISHU);
                row.KIMATU = StrToDateDef0(info.KIMATU);
                row.DATATYPE = info.DATAKBN;
                row.CODETYPE = info.CODEKBN;
                row.TANTOU = info.TANTO;
                row.VER_MAJOR = info.VERSION1[0];
                row.VER_MINOR1 = info.VERSION1[1];
                row.VER_MINOR2 = info.VERSION1[2];
                row.VER_TEXT = info.VERSION2;
                row.GASSAN = info.GASSANKBN;
                row.CLOUD = info.CLOUD_SHARE;
                list->UpdateDataListRecord(row, 0, true);
            }
        }
    }
    IBDatabaseDAT.Detach();
    return freed;
}

bool TDM::AccDatInConnection(std::int32_t kind, std::string host, const std::string& folder, bool keepOwn)
{
    if (host.empty())
        host = SystemDef.HOSTNAME;
    if (Trimmed(folder).empty())
        return false;
    // Short (8.3) names do not exist here: a path is its own short form.
    const std::string path = SamePathKey(JoinPath(folder, kind == 0 ? SysDbFileName : DataDbFileName));
    db::Database& own = kind == 0 ? IBDatabaseDEF : IBDatabaseDAT;

    bool found = false;
    bool reopen = false;
    std::string ownName;
    // This program's hold of its own company data goes on while its
    // attachment is closed for the look: no other program's engine comes
    // in meanwhile, and the attach again holds it as before.
    std::optional<platform::DataFileLock> ownLock;
    bool ok = true;
    try {
        if (ConnectionMode != 0 && Trimmed(host).empty())
            throw db::FbError("no database server host is set for the client/server connection to " + path);
        if (!keepOwn && own.Connected()) {
            ownName = own.DatabaseName();
            reopen = true;
            if (kind != 0)
                ownLock = CompanyFileLock(db::ConnectionPath(ownName));
            own.Detach();
        }
        found = ConnectionMode == 0 ? AttachedLocally(path, kind != 0) : AttachedOnServer(host, path);
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDM.AccDatInConnection", kInConnectionFailed);
        ok = false;
    } catch (const std::exception& error) {
        ShowErrorMessage(kInConnectionFailed, error.what(), TMsgDlgType::mtError);
        ok = false;
    }
    if (reopen && !own.Connected()) {
        try {
            if (kind == 0)
                own.Attach(ownName, SystemDef.USER, SystemDef.PASSWORD);
            else if (!ownLock)
                throw std::runtime_error(kDatInUseElsewhere);
            else
                own.Attach(ownName, SystemDef.USER, SystemDef.PASSWORD, std::move(*ownLock));
        } catch (const db::FbError& error) {
            HandleIBError(error, "TDM.AccDatInConnection", kInConnectionFailed);
            ok = false;
        } catch (const std::exception& error) {
            ShowErrorMessage(kInConnectionFailed, error.what(), TMsgDlgType::mtError);
            ok = false;
        }
    }
    return ok && found;
}

bool TDM::AttachedOnServer(const std::string& host, const std::string& path)
{
    // The server's own list of attached databases answers only its
    // administrators, and the program's login is none. Every workstation
    // logs in as the same user, whose attachments the database's monitoring
    // tables show, so the file itself is asked through the server. A file
    // the server cannot open (missing) is attached by nobody.
    try {
        return OthersAttached(db::ConnectionString(host, path));
    } catch (const db::FbError& error) {
        if (error.IBErrorCode() == IoErrorCode)
            return false;
        throw;
    }
}

bool TDM::AttachedLocally(const std::string& path, bool companyData)
{
    // The embedded engine's service answers only for this process, and only
    // to an administrator. The engines of all processes that share the file
    // (one root, SuperClassic) see each other's attachments in the monitoring
    // tables, so the file itself is asked, as on a server. A file that does
    // not exist is attached by nobody.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return false;
    if (!companyData)
        return OthersAttached(db::ConnectionString("", path));
    // A program with an engine of its own (another root) shows in no table
    // of this one: its lock on the file tells. The look attaches the file
    // too, so it holds the lock meanwhile.
    const std::optional<platform::DataFileLock> held = platform::DataFileLock::Take(path);
    return !held || OthersAttached(db::ConnectionString("", path));
}

bool TDM::OthersAttached(const std::string& connectionString)
{
    db::Database probe;
    probe.Attach(connectionString, SystemDef.USER, SystemDef.PASSWORD);
    db::Transaction transaction(probe);
    transaction.Start();
    db::Query query(probe, transaction,
                    "SELECT COUNT(*) AS C FROM MON$ATTACHMENTS"
                    " WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
    query.Open();
    return query.FieldByName("C").AsInteger() > 0;
}

bool TDM::AccDatDropDatabase(std::string host, const std::string& folder)
{
    return DropCompanyDatabase(std::move(host), folder, false) == TDropOutcome::Dropped;
}

TDM::TDropOutcome TDM::AccDatDropDamagedDatabase(std::string host, const std::string& folder)
{
    return DropCompanyDatabase(std::move(host), folder, true);
}

TDM::TDropOutcome TDM::DropCompanyDatabase(std::string host, const std::string& folder, bool damaged)
{
    if (host.empty())
        host = SystemDef.HOSTNAME;
    if (folder.empty())
        return TDropOutcome::Failed;
    try {
        // Data another program has open is not dropped from under it.
        std::optional<platform::DataFileLock> fileLock = CompanyFileLock(JoinPath(folder, DataDbFileName));
        if (!fileLock)
            throw std::runtime_error(kDatInUseElsewhere);
        db::Database database;
        try {
            database.Attach(DatabaseConnectionName(host, folder, DataDbFileName), SystemDef.USER, SystemDef.PASSWORD,
                            std::move(*fileLock));
        } catch (const db::FbError& error) {
            if (damaged && UnreadableAsDatabase(error.IBErrorCode()))
                return TDropOutcome::Unreadable;
            throw;
        }
        database.Drop();
        return TDropOutcome::Dropped;
    } catch (const db::FbError& error) {
        if (error.IBErrorCode() == kLockTimeout &&
            std::string_view(error.what()).find(" is in use") != std::string::npos)
            ShowErrorMessage(kDropInUse, error.what(), TMsgDlgType::mtError);
        else
            HandleIBError(error, "TDM.AccDatDropDatabase", kDropFailed);
    } catch (const std::exception& error) {
        ShowErrorMessage(kDropFailed, error.what(), TMsgDlgType::mtError);
    }
    return TDropOutcome::Failed;
}

std::int32_t TDM::CallDataCheckEvent(const std::string& host, const std::string& folder, std::int32_t mode, bool force)
{
    if ((!force && SystemDef.DataCheckSwitch != 1) || !DataCheckHook)
        return 1;
    return DataCheckHook(host, folder, mode);
}

bool TDM::IsCloudShareMode(bool strict)
{
    if (EditionFlag != 0 || (ProgramKind != 0 && ProgramKind != 2) || ConnectionMode == 2)
        return false;
    return !strict || ProgramKind != 2;
}

std::string TDM::GetParamValue(const std::string& lines, const std::string& key)
{
    std::size_t pos = 0;
    while (pos <= lines.size()) {
        std::size_t end = lines.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = lines.size();
        const std::string line = lines.substr(pos, end - pos);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && EqualsIgnoringAsciiCase(line.substr(0, equals), key))
            return line.substr(equals + 1);
        if (end == lines.size())
            break;
        pos = end + ((lines[end] == '\r' && end + 1 < lines.size() && lines[end + 1] == '\n') ? 2 : 1);
    }
    return {};
}

std::variant<std::int32_t, std::string> TDM::GetXstrValue(const std::string& text, const std::string& key)
{
    const std::string value = GetParamValue(text, key);
    if (ascii::Upper(key) != "COLOR")
        return value;
    const std::int32_t color = StrToIntDef(TrimZen(value), 0);
    return color > 0 ? color : DefaultFacilityColor;
}

// ---------------------------------------------------------------------------
// The parts' operations under the data module's names

bool TDM::fnExistence_Table(const std::string& table)
{
    return CompanySchema.fnExistence_Table(table);
}

bool TDM::fnExistence_Field(const std::string& table, const std::string& column)
{
    return CompanySchema.fnExistence_Field(table, column);
}

bool TDM::DeleteLogonInfo()
{
    return LogonUsers.DeleteLogonInfo();
}

bool TDM::ServerFileOperation(const std::string& operation, const std::string& path1, const std::string& path2)
{
    return ServerFileOperations.ServerFileOperation(operation, path1, path2);
}

std::optional<bool> TDM::AskServer(const std::string& operation, const std::string& path1, const std::string& path2)
{
    return ServerFileOperations.AskServer(operation, path1, path2);
}

bool TDM::ServerFileExists(const std::string& path, std::uint8_t mode)
{
    return ServerFileOperations.ServerFileExists(path, mode);
}

bool TDM::ServerDirExists(const std::string& path, std::uint8_t mode)
{
    return ServerFileOperations.ServerDirExists(path, mode);
}

bool TDM::ServerMkDir(const std::string& path, std::uint8_t mode)
{
    return ServerFileOperations.ServerMkDir(path, mode);
}

bool TDM::ServerRmDir(const std::string& path, std::uint8_t mode, bool toRecycleBin)
{
    return ServerFileOperations.ServerRmDir(path, mode, toRecycleBin);
}

bool TDM::ServerFileDelete(const std::string& path, std::uint8_t mode, bool toRecycleBin)
{
    return ServerFileOperations.ServerFileDelete(path, mode, toRecycleBin);
}

bool TDM::ServerFileCopy(const std::string& source, const std::string& target, std::uint8_t mode)
{
    return ServerFileOperations.ServerFileCopy(source, target, mode);
}

bool TDM::ServerFileMove(const std::string& source, const std::string& target, std::uint8_t mode)
{
    return ServerFileOperations.ServerFileMove(source, target, mode);
}

void TDM::GetDataListRec(const std::string& path, std::int32_t& rec, std::int32_t& row)
{
    SystemLookups.GetDataListRec(path, rec, row);
}

bool TDM::IsOpeUnrestricted()
{
    return TOperatorFacilities::IsOpeUnrestricted();
}

bool TDM::HasOpeDefSisetu()
{
    return Facilities.HasOpeDefSisetu();
}

bool TDM::IsAllSisetuPermitted(std::int32_t operatorCode)
{
    return Facilities.IsAllSisetuPermitted(operatorCode);
}

std::int32_t TDM::GetYukouSiwakeCount(const std::string& facilityCode)
{
    return JournalCounts.GetYukouSiwakeCount(facilityCode);
}

std::int32_t TDM::GetSiwakeCount(const std::string& facilityCode, std::int32_t& valid, std::int32_t& changed)
{
    return JournalCounts.GetSiwakeCount(facilityCode, valid, changed);
}

bool TDM::InputDataPassword()
{
    return TDataPasswordCheck::InputDataPassword();
}

// ---------------------------------------------------------------------------
// Timers

void TDM::TimerFormCloseTimer()
{
    TimerFormClose.SetEnabled(false);
    if (TimerFormClose.Tag != 0) {
        const platform::WindowHandle window = TimerFormClose.Tag;
        TimerFormClose.Tag = 0;
        platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    }
}

void TDM::SetDeferredProcess(const std::string& name, std::int32_t mode, const std::string& paramLines)
{
    deferredName_ = name;
    deferredMode_ = mode;
    deferredParams_ = paramLines;
}

void TDM::TimerSyoriKidouTimer()
{
    TimerSyoriKidou.SetEnabled(false);
    // Cleared before the launch, so that a launcher that throws or defers
    // another process does not leave this one behind.
    const std::string name = std::move(deferredName_);
    const std::int32_t mode = deferredMode_;
    const std::string params = std::move(deferredParams_);
    deferredName_.clear();
    deferredMode_ = 0;
    deferredParams_.clear();
    if (ProcessLauncherHook)
        ProcessLauncherHook(name, mode, params);
}
