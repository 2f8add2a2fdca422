// A process that runs the company data's pending updates as the update
// dialog does (backup first, every pending update, the backup restored
// after a failure), for the tests that kill such a run at a named call:
//
//   update-run-peer <folder> <step|restore>
//
// The folder holds the installation's folders (data with qhacc.fdb, temp,
// log, sys, program). Every pending update asks for the backup. With
// "step" the process dies (SIGKILL) as the first update of the run is done;
// with "restore" the run's last update fails and the process dies as the
// restore of the backup over the data begins.
//
// The Firebird root comes from FIREBIRD, the login from ISC_USER and
// ISC_PASSWORD. Exit code 0 when the run ended without reaching its named
// call, 2 on a wrong command line.

#include "dbupdate/UpdateTestSupport.h"
#include "dbupdate/apply/DbUpdateCheck.h"
#include "dbupdate/apply/DbUpdateRun.h"
#include "dbupdate/runner/IsqlRunner.h"
#include "foundation/data/DataModule.h"
#include "platform/db/EngineEnd.h"
#include "platform/db/FirebirdRoot.h"

#include <signal.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

class DyingView final : public IDbUpdateRunView {
public:
    explicit DyingView(std::string dieAt) : dieAt_(std::move(dieAt)) {}

    void OpenProgressWindow(const std::string& caption, const std::string&) override
    {
        if (dieAt_ == "restore" && caption == "更新前データの復元中")
            ::raise(SIGKILL);
    }
    void CloseProgressWindow() override {}
    void ShowRunProgress(std::int32_t) override {}
    void StepRunProgress() override
    {
        if (dieAt_ == "step")
            ::raise(SIGKILL);
    }
    void HideRunProgress() override {}
    void SetItemState(std::int32_t, std::int32_t) override {}

private:
    std::string dieAt_;
};

}  // namespace

int main(int argc, char** argv)
{
    const char* root = std::getenv("FIREBIRD");
    const char* user = std::getenv("ISC_USER");
    const char* password = std::getenv("ISC_PASSWORD");
    if (argc != 3 || root == nullptr || user == nullptr || password == nullptr ||
        (std::string(argv[2]) != "step" && std::string(argv[2]) != "restore"))
        return 2;
    int exitCode = 1;
    try {
        db::UseFirebirdRoot(root);
        updtest::PointGlobalsAt(argv[1]);
        SystemDef.SqlDir = LEDRIX_SQL_DIR;
        SystemDef.USER = user;
        SystemDef.PASSWORD = password;
        DM = std::make_unique<TDM>();
        if (!DM->fnAccDatConnected("", SystemDef.DataDir, false))
            throw std::runtime_error("the company data cannot be opened");

        TDbUpdateCheck check;
        for (TDbUpdateListRec& entry : check.DataList)
            entry.BackupFlag = 1;
        check.CheckUpdate(1, "");
        if (!check.Pending || check.LastPending <= check.FirstPending)
            throw std::runtime_error("a run of several updates is not pending");
        if (std::string(argv[2]) == "restore")
            check.DataList[static_cast<std::size_t>(check.LastPending)].UpdateFunc = [] {
                return UpdateResultScriptError;
            };
        DyingView view(argv[2]);
        TDbUpdateRun run(check, view);
        run.ExecUpdate();
        exitCode = 0;
    } catch (const std::exception& error) {
        std::cerr << "update-run-peer: " << error.what() << "\n";
    }
    DM.reset();
    db::EndProcess(exitCode);
}
