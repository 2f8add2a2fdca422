#pragma once
// The maintenance screen's world in client/server mode (DataSentakuServer.h):
// the data root "srv/data" on the test's private server, and rows of the
// server's list with real company data in their folders.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"
#include "dataselect/screens/DataSentakuServer.h"
#include "support/SystemDbStatements.h"

#include <filesystem>
#include <string>

namespace dstest {

// The row's folder under the data root: "0001" for row 1.
inline std::string ServerDataFolder(const std::filesystem::path& root, int rec)
{
    return (root / ("000" + std::to_string(rec))).string();
}

// A row of the list on the server: named with company data, or blank (an
// empty folder).
inline void AddServerRow(const std::filesystem::path& root, int rec, const std::string& company)
{
    const std::string folder = ServerDataFolder(root, rec);
    dbtest::ExecOnSystemDb("INSERT INTO DATALIST(REC,GROUPID,PASNAME,ENTTEXT,SHOUGOU,DATATYPE,VER_MAJOR) VALUES(" +
                           std::to_string(rec) + ",10000,'" + folder + "','" + company + "','" + company + "',1,15)");
    std::filesystem::create_directories(folder);
    if (!company.empty())
        DataSentakuWorld::PutCompanyData(folder, {company, "C" + std::to_string(rec), 1, 3});
}

class ServerMaintenanceTest : public MaintenanceScreenTest {
protected:
    void SetUp() override
    {
        MaintenanceScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        MoveWorldOntoServer(folder_, Root());
    }
    std::filesystem::path Root() const { return folder_ / "srv" / "data"; }
    std::string ServerFolder(int rec) const { return ServerDataFolder(Root(), rec); }
    void ServerRow(int rec, const std::string& company) { AddServerRow(Root(), rec, company); }
};

// The same in the connection mode the test's parameter names (1 or 2), with
// the server named as a server elsewhere is: nothing may take the local
// road.
class ServerModeMaintenanceTest : public ServerMaintenanceTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ServerMaintenanceTest::SetUp();
        if (HasFatalFailure())
            return;
        ConnectionMode = static_cast<std::uint8_t>(GetParam());
        SystemDef.HOSTNAME = "localhost";
    }
};

}  // namespace dstest
