// Client/server mode as an office sets it up: the server set-up moves a
// stand-alone data folder onto a server root of its own, and the program on
// a second workstation logs on in client/server mode, chooses the company
// on the real data-selection screen and writes the export, which equals the
// stand-alone export of the same data.
//
// The set-up lays out a server root of its own, so this test starts that
// server rather than sharing the suite's: one set-up run and one server
// start (a few seconds together) on top of the wizard's own walk; the
// databases are copies of the masters as everywhere else.

#include "app/endtoend/ClientServerTestSupport.h"

#include "platform/db/SetUpServerRoot.h"

namespace fs = std::filesystem;

namespace {

using namespace wizardtest;

constexpr const char* OfficePassword = "Kaisha-2025";

using ClientServerEndToEndTest = endtoendtest::ClientServerTest;

TEST_F(ClientServerEndToEndTest, ASecondWorkstationExportsTheCompanyFromTheSetUpServer)
{
    const std::string standAlone = FileBytes(OracleFile(0, 1));
    DM.reset();
    const fs::path office = StandAloneFolder();
    const fs::path serverDir = folder_ / "srv" / "ledrixzaimu" / "data";
    dbtest::SetUpServerRoot server(folder_ / "server-root");
    const dbtest::ToolRun setUp = server.SetUp({"--from", office.string(), serverDir.string()}, OfficePassword);
    ASSERT_TRUE(setUp.status.Succeeded()) << setUp.output;
    server.Start();
    ExportAsAnotherWorkstation(server.Host(), serverDir, OfficePassword, standAlone);
}

}  // namespace
