#include "platform/db/ServiceManager.h"

#include "platform/db/CompanyFileHold.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/EngineSharedState.h"
#include "platform/db/FbError.h"
#include "platform/db/FbHandle.h"
#include "platform/db/ParameterBlock.h"
#include "platform/TerminationSignals.h"

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <thread>

namespace db {

namespace {

// "Summary of validation errors", the first code of a validation that found
// faults.
constexpr std::int32_t ValidationSummaryCode = 335740952;

// The client passes answer lengths in 16 bits.
constexpr std::size_t AnswerSize = 32 * 1024;

// A little-endian integer of the service's answers.
std::uint32_t ReadNumber(const unsigned char* data, unsigned length)
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < length; ++i)
        value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return value;
}

// How long one question for the service's output waits for some: the reading
// comes back at least this often, to see whether this process's engine can
// still go on.
constexpr unsigned char AnswerWaitSeconds = 1;

// One attachment to the service manager; its handle detaches it however the
// call ends, unless the engine's shared state is stuck under it.
class ServiceSession final {
public:
    ServiceSession(const std::string& name, const std::string& user, const std::string& password)
        : embedded_(name == ServiceManagerName(""))
    {
        detail::Status status;
        detail::ParameterBlock spb(status, Firebird::IXpbBuilder::SPB_ATTACH);
        spb.Tag(isc_spb_utf8_filename);  // database and backup names are UTF-8
        spb.String(isc_spb_user_name, user);
        spb.String(isc_spb_password, password);
        service_ = detail::Handle<Firebird::IService>(
            detail::Provider()->attachServiceManager(&status, name.c_str(), spb.Length(), spb.Buffer()));
        // The client takes the termination signals over when it first
        // connects; the program's own end on them is put back.
        platform::KeepTerminationSignals();
    }

    void Start(detail::ParameterBlock& spb)
    {
        detail::Status status;
        service_->start(&status, spb.Length(), spb.Buffer());
    }

    // Reads the running service's output until it ends, handing on each
    // line as it is whole; a failure of the service arrives with the last
    // answer. The output is asked for in whole buffers, not a line an
    // answer: a verbose restore prints thousands of lines, and a round trip
    // to the engine for each of them cost more than the restore itself.
    std::vector<std::string> ReadLines(const ServiceManager::OutputLine& onLine)
    {
        std::vector<std::string> lines;
        ReadLines(onLine, lines);
        return lines;
    }

    // The same, keeping the lines read so far when the service fails.
    void ReadLines(const ServiceManager::OutputLine& onLine, std::vector<std::string>& lines)
    {
        const unsigned char items[] = {isc_info_svc_to_eof};
        const unsigned char wait[] = {isc_info_svc_timeout, 4, 0, AnswerWaitSeconds, 0, 0, 0};
        std::vector<unsigned char> buffer(AnswerSize);
        std::string pending;  // the start of a line whose end has not come
        // Empty lines are not kept: answered a line at a time, the engine
        // never told them from no output at all, and callers rely on that.
        const auto take = [&](std::string_view text) {
            if (text.empty())
                return;
            std::string line = detail::TextFromServer(text);
            if (onLine)
                onLine(line);
            lines.push_back(std::move(line));
        };
        for (;;) {
            detail::Status status;
            service_->query(&status, sizeof wait, wait, sizeof items, items, static_cast<unsigned>(buffer.size()),
                            buffer.data());
            const unsigned char* p = buffer.data();
            if (*p != isc_info_svc_to_eof)
                throw FbError("the service answered without its output");
            const unsigned length = ReadNumber(p + 1, 2);
            if (3 + length > buffer.size())
                throw FbError("the service's output does not fit its answer");
            if (length == 0) {
                // Nothing more comes before the service ends; a quiet backup
                // may still be writing its file, and the caller goes on only
                // once it is whole.
                if (!Running())
                    break;
                ThrowIfStuck();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            pending.append(reinterpret_cast<const char*>(p + 3), length);
            std::size_t start = 0;
            for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
                take(std::string_view(pending).substr(start, end - start));
            pending.erase(0, start);
        }
        if (!pending.empty())
            take(pending);
    }

    // Whether the service started on this attachment still runs.
    bool Running()
    {
        const std::vector<unsigned char> answer = Query(isc_info_svc_running);
        if (answer[0] != isc_info_svc_running)
            return false;
        return ReadNumber(answer.data() + 1, 4) != 0;
    }

    // A quiet service of the embedded engine that waits on a memory a
    // killed process left locked never ends: it is left where it waits
    // (its attachment is not ended, which would wait on it too) and the
    // caller is told. A service that is only slow (an index over a large
    // table) goes on as long as it needs.
    void ThrowIfStuck()
    {
        if (!embedded_)
            return;
        if (const std::optional<StuckEngineMemory> stuck = FindStuckEngineWait()) {
            service_.Disown();
            throw EngineStuckError(*stuck);
        }
    }

    std::vector<unsigned char> Query(unsigned char item)
    {
        std::vector<unsigned char> buffer(AnswerSize);
        detail::Status status;
        service_->query(&status, 0, nullptr, 1, &item, static_cast<unsigned>(buffer.size()), buffer.data());
        return buffer;
    }

private:
    bool embedded_;
    detail::Handle<Firebird::IService> service_;
};

// One service action on one database: its session and its start block,
// which names the action and the database.
struct DatabaseAction final {
    DatabaseAction(const std::string& service, const std::string& user, const std::string& password,
                   unsigned char action, const std::string& database)
        : hold(service == ServiceManagerName("") ? HoldForEmbeddedUse(database) : platform::DataFileLock()),
          session(service, user, password),
          spb(status, Firebird::IXpbBuilder::SPB_START)
    {
        spb.Tag(action);
        spb.String(isc_spb_dbname, database);
    }

    // The embedded engine's services open a company's data file in this
    // process: held from before the service starts until it has ended
    // (CompanyFileHold.h).
    platform::DataFileLock hold;
    ServiceSession session;
    detail::Status status;
    detail::ParameterBlock spb;
};

// Ends a backup's or restore's block with its options and runs it to the end
// of its output.
std::vector<std::string> RunWithOptions(ServiceSession& session, detail::ParameterBlock& spb, int flags, bool verbose,
                                        const ServiceManager::OutputLine& onLine)
{
    spb.Int(isc_spb_options, flags);
    if (verbose)
        spb.Tag(isc_spb_verbose);
    session.Start(spb);
    return session.ReadLines(onLine);
}

// The engine ends a restore from a backup cut short (a copy that stopped, a
// full stick) as a service that succeeded: it prints its error to the
// standard output of the process that runs the service, not among the
// service's lines, and the database it leaves holds the tables with part of
// their rows, or none. So the verbose output is the verdict: a restore is
// complete only once the engine's closing line came, and an error line
// among the lines fails it too.
void ThrowUnlessRestoreCompleted(const std::vector<std::string>& lines)
{
    constexpr std::string_view ErrorPrefix = "ERROR:";
    constexpr std::string_view ClosingLine = "finishing, closing, and going home";
    std::string errors;
    bool closed = false;
    for (const std::string& line : lines) {
        const std::size_t start = line.find_first_not_of(" \t\r\n");
        if (start != std::string::npos && line.compare(start, ErrorPrefix.size(), ErrorPrefix) == 0)
            errors += line.substr(start) + "\n";
        if (line.find(ClosingLine) != std::string::npos)
            closed = true;
    }
    if (!errors.empty())
        throw FbError("the restore did not complete:\n" + errors);
    if (!closed)
        throw FbError("the restore ended before the engine reported it complete (a backup cut short?)");
}

}  // namespace

ServiceManager::ServiceManager(std::string host, std::string user, std::string password, int port)
    : host_(std::move(host)), user_(std::move(user)), password_(std::move(password)), port_(port)
{}

std::vector<std::string> ServiceManager::Backup(const std::string& database, const std::string& backupFile,
                                                const BackupOptions& options, const OutputLine& onLine) const
{
    DatabaseAction action(ServiceManagerName(host_, port_), user_, password_, isc_action_svc_backup, database);
    detail::ParameterBlock& spb = action.spb;
    spb.String(isc_spb_bkp_file, backupFile);
    int flags = 0;
    if (options.ignoreLimbo)
        flags |= isc_spb_bkp_ignore_limbo;
    if (options.noGarbageCollection)
        flags |= isc_spb_bkp_no_garbage_collect;
    if (options.nonTransportable)
        flags |= isc_spb_bkp_non_transportable;
    return RunWithOptions(action.session, spb, flags, options.verbose, onLine);
}

std::vector<std::string> ServiceManager::Restore(const std::string& backupFile, const std::string& database,
                                                 const RestoreOptions& options, const OutputLine& onLine) const
{
    // A restore makes a database, and the embedded engine tells the root's
    // user mapping of it: one that would wait for ever on a memory a killed
    // process left locked is never begun.
    if (host_.empty())
        ThrowIfEngineStuck(EngineCall::MakeDatabase);
    DatabaseAction action(ServiceManagerName(host_, port_), user_, password_, isc_action_svc_restore, database);
    detail::ParameterBlock& spb = action.spb;
    spb.String(isc_spb_bkp_file, backupFile);
    const int working =
        options.workingBuffers > 0 ? std::min(options.pageBuffers, options.workingBuffers) : options.pageBuffers;
    if (working > 0)
        spb.Int(isc_spb_res_buffers, working);
    if (options.pageSize > 0)
        spb.Int(isc_spb_res_page_size, options.pageSize);
    int flags = 0;
    if (options.replace)
        flags |= isc_spb_res_replace;
    if (options.create)
        flags |= isc_spb_res_create;
    if (options.deactivateIndexes)
        flags |= isc_spb_res_deactivate_idx;
    // Always verbose: only the engine's closing line tells a complete restore.
    std::vector<std::string> lines =
        RunWithOptions(action.session, spb, flags, true, options.verbose ? onLine : OutputLine{});
    ThrowUnlessRestoreCompleted(lines);
    if (!options.verbose)
        lines.clear();
    if (working != options.pageBuffers)
        SetPageBuffers(database, options.pageBuffers);
    return lines;
}

void ServiceManager::SetPageBuffers(const std::string& database, int pageBuffers) const
{
    DatabaseAction action(ServiceManagerName(host_, port_), user_, password_, isc_action_svc_properties, database);
    action.spb.Int(isc_spb_prp_page_buffers, pageBuffers);
    action.session.Start(action.spb);
    action.session.ReadLines({});
}

ValidationResult ServiceManager::Validate(const std::string& database, const OutputLine& onLine) const
{
    DatabaseAction action(ServiceManagerName(host_, port_), user_, password_, isc_action_svc_repair, database);
    action.spb.Int(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_ignore_checksum);

    // The engine ends a validation that found faults with their summary as
    // the service's error; that is the report, not a failure.
    std::string summary;
    try {
        action.session.Start(action.spb);
    } catch (const FbError& error) {
        if (error.IBErrorCode() != ValidationSummaryCode)
            throw;
        // The service reports itself started with the summary's first line
        // and goes on adding the counts after it: this copy may lack them.
        summary = error.Message();
    }
    std::vector<std::string> lines;
    try {
        // Reading waits for the end of the service, so an error here carries
        // the whole summary.
        action.session.ReadLines(onLine, lines);
    } catch (const FbError& error) {
        if (error.IBErrorCode() != ValidationSummaryCode)
            throw;
        summary = error.Message();
    }

    ValidationResult result;
    if (!summary.empty()) {
        result.errorsFound = true;
        for (std::size_t start = 0; start <= summary.size();) {
            std::size_t end = summary.find('\n', start);
            if (end == std::string::npos)
                end = summary.size();
            lines.push_back(summary.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const std::string& line : lines) {
        if (line.find_first_not_of(" \t\r\n") != std::string::npos)
            result.errorsFound = true;
        result.report += line;
        result.report += '\n';
    }
    return result;
}

}  // namespace db
