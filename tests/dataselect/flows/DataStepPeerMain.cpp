// A process that runs one step of the selection screen over stand-alone
// data and dies at a chosen write or call, the way a power cut or the
// out-of-memory killer ends a program, for the tests of what the next start
// finds:
//
//   data_step_peer save|save-beside <sysdir> <tempdir> <folder> <backup folder>
//       the save of folder's data into a backup; save-beside dies as soon as
//       the engine writes its copy beside the data, save as that copy
//       takes the backup file's name;
//   data_step_peer create|create-writing <sysdir> <tempdir> <folder>
//       new data in a blank folder; dies as the new-data program starts, or
//       after it wrote part of the data file (create-writing);
//   data_step_peer copy <sysdir> <tempdir> <folder>
//       the first F2 on folder's row; dies once copy mode is on;
//   data_step_peer paste <sysdir> <tempdir> <folder> <target> planned|replaced|entered|all-entered|swapped
//       the copy of folder pasted onto target; dies right after the journal
//       recorded the copy's entries, before the first moved (planned),
//       right after the first entry of target stepped aside, before the
//       copy's took its place (replaced), right after the first entry of
//       the copy took its place (entered), right after the last one did
//       (all-entered), or right after the journal said the copy stood whole
//       (swapped);
//   data_step_peer area-paste <sysdir> <tempdir> <area> <target area> planned|replaced|entered|all-entered|swapped
//       the same between two areas of the share drive Z (the registry from
//       LEDRIX_REGISTRY_DIR);
//   data_step_peer create <sysdir> <tempdir> <folder>
//       new data in the blank place folder; dies as the program that makes
//       the data is started;
//   data_step_peer restore-blank <sysdir> <tempdir> <folder> <backup folder>
//       the restore of the backup in backup folder into the blank place
//       folder; dies as soon as the engine has written part of the data
//       file, under whatever name it writes it;
//   data_step_peer restore-blank-named <sysdir> <tempdir> <folder> <blank place> <backup folder>
//       folder's data saved into the backup folder, then restored into the
//       blank place; dies right after the restored file took the data
//       file's name, before the folder it was written in went.
//
// The login comes from ISC_USER and ISC_PASSWORD, the Firebird root from
// FIREBIRD. An answer of 0 means the step ended before it could be killed,
// 4 that the system database could not be opened.

#include "dataselect/flows/DataPaste.h"
#include "dataselect/flows/DataSetRestore.h"
#include "dataselect/flows/DataSetSave.h"
#include "dataselect/flows/NewDataCreate.h"
#include "dataselect/flows/ServerAreaOps.h"
#include "dataselect/ServerAreaList.h"

#include "DataSentakuTestDoubles.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/files/FileTree.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

#include "support/DieAtWrite.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The rename after which the paste dies: of a target's entry aside
// ("replaced"), of the copy's first entry into its place ("entered"), or
// of its last ("all-entered").
std::string g_dieAfter;

// The folder of this program's own, named head, that path lies in; empty
// when none.
std::filesystem::path OwnFolderOf(const std::filesystem::path& path, std::string_view head)
{
    for (std::filesystem::path p = path; p.has_relative_path(); p = p.parent_path())
        if (p.filename().string().starts_with(head))
            return p;
    return {};
}

// Whether a folder holds anything but folders.
bool HoldsFiles(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            return true;
    return false;
}

int RenameThenDie(const char* from, const char* to)
{
    const int result = ::rename(from, to);
    const bool aside = !OwnFolderOf(to, AsideHead).empty();
    const std::filesystem::path staged = OwnFolderOf(from, StagedHead);
    const bool entered = !staged.empty() && OwnFolderOf(to, StagedHead).empty();
    if (result == 0 && ((g_dieAfter == "replaced" && aside) || (g_dieAfter == "entered" && entered) ||
                        (g_dieAfter == "all-entered" && entered && !HoldsFiles(staged))))
        ::raise(SIGKILL);
    return result;
}

// The journal's flush after which the paste dies: of the lines that record
// the copy's entries ("planned"), or of the line that says the copy stood
// whole ("swapped").
bool LastJournalLineIs(int fd, const std::string& dieAfter)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::error_code ec;
    const std::string name = std::filesystem::read_symlink(link, ec).filename().string();
    if (ec || !name.starts_with("qhzstep-") || !name.ends_with(".journal"))
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 2)
        return false;
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    if (::pread(fd, text.data(), text.size(), 0) != st.st_size)
        return false;
    text.pop_back();
    const std::string last = text.substr(text.rfind('\n') + 1);
    if (dieAfter == "swapped")
        return last == "swapped";
    return dieAfter == "planned" && (last.starts_with("replacing ") || last.starts_with("adding "));
}

}  // namespace

// Every flush of the process passes here (the peer's own definition stands
// for the C library's): the kill comes right after the named journal line
// is on the disk.
extern "C" int fsync(int fd)
{
    const int result = static_cast<int>(::syscall(SYS_fsync, fd));
    if (result == 0 && LastJournalLineIs(fd, g_dieAfter))
        ::raise(SIGKILL);
    return result;
}

namespace {

// The data file whose taking of its name the restore dies after.
std::string g_restoredData;

int RenameNoReplaceThenDie(const char* from, const char* to)
{
    const int result = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    if (result == 0 && g_restoredData == to)
        ::raise(SIGKILL);
    return result;
}

bool UseDatabases(const std::string& sysDir, const std::string& tempDir)
{
    SystemDef.USER = Env("ISC_USER");
    SystemDef.PASSWORD = Env("ISC_PASSWORD");
    SystemDef.HOSTNAME.clear();
    SystemDef.SYSDIR = sysDir;
    SystemDef.TempDir = tempDir;
    SystemDef.GROUPID = 10000;
    SystemDef.OPCODE = 10000 * 10000 + 1;
    ConnectionMode = 0;
    AppInfo.Zaimu.DataListCnt = 120;
    DM = std::make_unique<TDM>();
    return DM->fnAccDefConnected("", true);
}

// A selection over stand-alone data whose rows are the folders given.
struct Selection {
    explicit Selection(const std::string& tempDir, std::initializer_list<std::string> folders)
    {
        s.program.facts.Mode = db::ConnectionMode::StandAlone;
        s.program.facts.TempDir = tempDir;
        s.program.facts.GroupId = SystemDef.GROUPID;
        s.program.facts.OpCode = SystemDef.OPCODE;
        int rec = 0;
        for (const std::string& folder : folders) {
            flowtest::TestRows::Row row;
            row.Entry.Data.REC = ++rec;
            row.Entry.Data.GROUPID = SystemDef.GROUPID;
            row.Entry.Data.ENTTEXT = "データ" + std::to_string(rec);
            row.Entry.Data.PASNAME = folder;
            s.rows.rows.push_back(row);
        }
    }
    flowtest::TestSelection s;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string step = argc > 1 ? argv[1] : "";
    if (argc < 5 || argc > 7) {
        std::fprintf(stderr,
                     "usage: data_step_peer save|copy|paste|area-paste|create|restore-blank|"
                     "restore-blank-named <sysdir> <tempdir> <folder> [...]\n");
        return 2;
    }
    if (!UseDatabases(argv[2], argv[3]))
        return 4;
    const std::string tempDir = argv[3];
    const std::string folder = argv[4];
    if ((step == "save" || step == "save-beside") && argc == 6) {
        Selection selection(tempDir, {folder});
        if (step == "save")
            steptest::DieWhenRenamedTo(std::string(argv[5]) + "/qhacc.fbk");
        else
            steptest::DieWhenOwnTemporaryWritten(folder, 64 * 1024);
        TDataSetSave(selection.s.context).Run(argv[5]);
        return 0;
    }
    if (step == "restore-blank" && argc == 6) {
        Selection selection(tempDir, {folder});
        steptest::DieWhenWrittenIn(folder, "qhacc.fdb");
        TDataSetRestore(selection.s.context).Run(argv[5], false);
        return 0;
    }
    if (step == "copy" && argc == 5) {
        Selection selection(tempDir, {folder});
        if (TDataPaste(selection.s.context).Run(0) == TDataPasteResult::CopyStarted)
            ::raise(SIGKILL);
        return 0;
    }
    if (step == "paste" && argc == 7) {
        g_dieAfter = argv[6];
        Selection selection(tempDir, {folder, argv[5]});
        TDataPaste paste(selection.s.context);
        if (paste.Run(0) != TDataPasteResult::CopyStarted)
            return 0;
        selection.s.rows.current = 1;
        filetree::SetRename(&RenameThenDie);
        paste.Run(1);
        return 0;
    }
    if (step == "area-paste" && argc == 7) {
        g_dieAfter = argv[6];
        TServerAreaList list;
        list.SetDrive("Z");
        list.Query(true);
        const auto indexOf = [&](const std::string& area) {
            for (std::size_t i = 0; i < list.Areas().size(); ++i)
                if (list.Areas()[i].Data.PASNAME == area)
                    return static_cast<std::int32_t>(i);
            return std::int32_t{-1};
        };
        flowtest::TestScreen screen;
        TAreaCopyState copy;
        TDataSentakuFacts facts;
        facts.Mode = db::ConnectionMode::StandAlone;
        facts.TempDir = tempDir;
        facts.GroupId = SystemDef.GROUPID;
        facts.OpCode = SystemDef.OPCODE;
        TServerAreaOps ops(list, screen, copy, facts);
        if (!ops.CopyStep(indexOf(folder)))
            return 0;
        filetree::SetRename(&RenameThenDie);
        ops.PasteStep(indexOf(argv[5]));
        return 0;
    }
    if (step == "restore-blank-named" && argc == 7) {
        {
            Selection saving(tempDir, {folder});
            if (TDataSetSave(saving.s.context).Run(argv[6]) != TSaveResult::Saved)
                return 5;
        }
        Selection restoring(tempDir, {argv[5]});
        g_restoredData = std::string(argv[5]) + "/qhacc.fdb";
        filetree::SetRenameNoReplace(&RenameNoReplaceThenDie);
        TDataSetRestore(restoring.s.context).Run(argv[6], false);
        return 0;
    }
    if ((step == "create" || step == "create-writing") && argc == 5) {
        Selection selection(tempDir, {folder});
        static std::string written;
        if (step == "create-writing")
            written = folder + "/qhacc.fdb";
        // The new-data program dies as it starts, or after it wrote part of
        // the data file, and this process with it.
        ProcessLauncherHook = [](const std::string&, std::int32_t, const std::string&) -> std::int32_t {
            if (!written.empty())
                std::ofstream(written, std::ios::binary) << "the first pages of a database";
            ::raise(SIGKILL);
            return 0;
        };
        TNewDataCreate(selection.s.context).Run(0);
        return 0;
    }
    std::fprintf(stderr, "unknown step %s\n", step.c_str());
    return 2;
}
