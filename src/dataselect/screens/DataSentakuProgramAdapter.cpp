/*
 * Implements IDataSentakuProgram over the program's globals: SystemDef, ConnectionMode, AccInf and
 * DM. Facts are read fresh on every call, and the user's choices are written back into SystemDef.
 * The flows therefore always see the settings as they stand at that moment. The carrying step
 * switches to this computer's data root around a nested selection process and switches back before
 * returning.
 */
#include "dataselect/screens/DataSentakuProgramAdapter.h"

#include "dataselect/flows/SyoriType.h"
#include "dataselect/screens/DataRootSwitch.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/GuardedPlaces.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/SpecialFolders.h"

namespace {

// Name of the process that the launcher hook starts for carrying.
constexpr const char* SelectionProcess = "QvDataSenkaku";

}  // namespace

db::ConnectionMode ProgramConnectionMode()
{
    // The global is stored as an integer and cast to the enum.
    return static_cast<db::ConnectionMode>(ConnectionMode);
}

TDataSentakuFacts ProgramDataSentakuFacts()
{
    // A copy taken at call time, so later changes to SystemDef do not reach it.
    TDataSentakuFacts facts;
    facts.Mode = ProgramConnectionMode();
    facts.HostName = SystemDef.HOSTNAME;
    facts.GroupId = SystemDef.GROUPID;
    facts.LoginCode = SystemDef.LOGINCODE;
    facts.OpCode = SystemDef.OPCODE;
    facts.AutoShareData = SystemDef.AutoShareData;
    facts.ComputerName = folders::ComputerName();
    facts.DataDir = SystemDef.DataDir;
    facts.DataPathRegistered = SystemDef.DataPathRegistered;
    facts.SysDir = SystemDef.SYSDIR;
    facts.HomeDir = SystemDef.HomeDir;
    facts.IniDir = SystemDef.IniDir;
    facts.TempDir = SystemDef.TempDir;
    facts.WinTempDir = SystemDef.WinTempDir;
    facts.ServerTempDir = SystemDef.ServerTempDir;
    facts.GuardedPlaces = ProgramGuardedPlaces(SystemDef);
    return facts;
}

std::optional<TGassanDataFacts> ProgramGassanDataFacts()
{
    // When fnGetAccInfo fails, nullopt is returned and AccInf is not read.
    if (!fnGetAccInfo())
        return std::nullopt;
    TGassanDataFacts facts;
    // Only the value 1 counts as medical.
    facts.Medical = AccInf.MedicalChart == 1;
    facts.GassanKind = AccInf.GassanKind;
    facts.Siten = AccInf.SITEN;
    facts.GassanCount = AccInf.GassanCount;
    return facts;
}

TDataSentakuFacts TDataSentakuProgramAdapter::Facts() const
{
    return ProgramDataSentakuFacts();
}

void TDataSentakuProgramAdapter::ChooseData(const std::string& path, const std::string& registeredPath)
{
    SystemDef.DataDir = path;
    SystemDef.DataPathRegistered = registeredPath;
}

void TDataSentakuProgramAdapter::ChooseEmptyPlace(const std::string& selectPaths)
{
    SystemDef.DataSelectResult = selectPaths;
}

bool TDataSentakuProgramAdapter::DataCheckFoundDamage() const
{
    // Only the value 1 counts as damage found.
    return SystemDef.DataDamaged == 1;
}

void TDataSentakuProgramAdapter::ForgetDataDamage()
{
    SystemDef.DataDamaged = 0;
}

std::optional<std::int32_t> TDataSentakuProgramAdapter::RunOnThisComputer(const std::string& carryMode,
                                                                          const std::string& backupFolder)
{
    TLocalDataRoot local;
    // nullopt if the local root cannot be connected, before any process runs.
    if (!local.Connected())
        return std::nullopt;
    // Stays -1 when no launcher hook is set.
    std::int32_t result = -1;
    if (ProcessLauncherHook)
        result = ProcessLauncherHook(SelectionProcess, 1,
                                     "SyoriType=" + std::to_string(SyoriTypeNumber(TSyoriType::Carry)) +
                                         "\rOnlySA_Syori=" + carryMode + "\rOnlySA_BackupPath=" + backupFolder);
    // A failure to switch back gives nullopt even if the process returned a result.
    if (!local.Back())
        return std::nullopt;
    return result;
}

std::unique_ptr<IDataServerFiles> TDataSentakuProgramAdapter::ServerFiles(db::ConnectionMode mode)
{
    // A new object for each call, owned by the caller.
    return std::make_unique<TDataModuleServerFiles>(mode);
}

bool TDataSentakuProgramAdapter::MayRunJob(const std::string& jobId, const std::string& option)
{
    // False when there is no data module.
    return DM && DM->SystemLookups.SetJobControl(jobId, option);
}
