#pragma once
// Two installations of the program sharing one company data set through
// cloud-share area 3 of the tests' relay and FTP servers: each with its own
// data folder, work and temp folders, operator and computer name, both
// registered in one system database. An operation runs on a communication
// screen made for it, as the callers make one, in the installation's
// setting; every message is recorded and answered with its default button.

#include "dataselect/DataListStoreFixture.h"

#include "comm/cloud/AreaUse.h"
#include "comm/cloud/CloudMessages.h"
#include "comm/relay/RelayCommandCatalogue.h"
#include "comm/screens/TfmDataTusin.h"
#include "comm/support/CommServers.h"
#include "dataselect/DataListAccess.h"
#include "foundation/data/AccInf.h"
#include "platform/db/Query.h"

#include <functional>
#include <memory>
#include <sstream>

namespace cloudtest {

inline const std::string kCommId = "CLOUD0000003";
inline const std::string kCommPassword = "pw12AB";
constexpr int kArea = 3;

struct TInstallation {
    std::string Name;  // "a" or "b": the installation's folder
    int OperatorCode = 0;
    std::string OperatorName;
    std::string Computer;
};

class CloudShareTest : public datalisttest::DataListStoreTest {
protected:
    void SetUp() override
    {
        DataListStoreTest::SetUp();
        servers_ = std::make_unique<CommServers>(KnownIds());
        InstallDataModuleServices(*DM);
        savedAccInf_ = AccInf;
        SystemDef.JOBLEVEL = 9;
        int rec = 1;
        for (const TInstallation* i : {&A, &B}) {
            std::filesystem::create_directories(DataOf(*i));
            dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), std::filesystem::path(DataOf(*i)) / "qhacc.fdb");
            Row(rec++, "共有の会社", 1, DataOf(*i));
            ExecOn(*i, "UPDATE ACCDEF1 SET ENTTEXT='東京商事',PASWORD='" + kCommPassword + "',WEB_HOLDER='" + kCommId +
                           "',CLOUD_LINE=" + std::to_string(kArea) + ",CLOUD_TIME=NULL WHERE REC=1");
        }
    }
    void TearDown() override
    {
        if (DM && DM->IBDatabaseDAT.Connected())
            DM->fnAccDatDisConnected(SystemDef.DataDir, false, false);
        AccInf = savedAccInf_;
        servers_.reset();
        DataListStoreTest::TearDown();
    }

    // The IDs the servers know, with the FTP password each is handed.
    virtual std::map<std::string, std::string> KnownIds() const { return {{kCommId, "ftp-secret"}}; }

    std::string RootOf(const TInstallation& i) const { return (folder_ / i.Name).string(); }
    std::string DataOf(const TInstallation& i) const { return RootOf(i) + "/data/0001"; }
    std::string WorkOf(const TInstallation& i) const { return RootOf(i) + "/tmp"; }

    // Runs operation on a new screen in the installation's setting.
    std::int32_t Run(const TInstallation& i, const std::function<std::int32_t(TfmDataTusin&)>& operation)
    {
        ScopedEnv computer("LEDRIX_COMPUTERNAME", i.Computer);
        SystemDef.OPCODE = i.OperatorCode;
        SystemDef.OPNAME = i.OperatorName;
        SystemDef.WinTempDir = WorkOf(i);
        SystemDef.TempDir = RootOf(i) + "/temp";
        SystemDef.DataDir = DataOf(i);
        std::filesystem::create_directories(SystemDef.TempDir);
        TfmDataTusin screen(nullptr, servers_->Settings());
        screen.SetStepPause(0);
        screen.Transfer().Comparison.Consent = [](const std::string&, const std::vector<std::string>&) { return true; };
        return operation(screen);
    }

    std::int32_t SendFrom(const TInstallation& i)
    {
        return Run(i, [&](TfmDataTusin& s) { return s.SendCloudShareData(DataOf(i), "", 0); });
    }
    std::int32_t ReceiveAt(const TInstallation& i)
    {
        return Run(i, [&](TfmDataTusin& s) { return s.ReceiveCloudShareData(DataOf(i), 0, 0); });
    }

    // A receive at the installation whose comparison question the operator
    // answers with consent; the question's lines go to asked (empty when
    // none was asked).
    std::int32_t ReceiveAnswering(const TInstallation& i, bool consent, std::vector<std::string>& asked,
                                  std::int32_t automatic = 0)
    {
        asked.clear();
        return Run(i, [&](TfmDataTusin& s) {
            s.Transfer().Comparison.Consent = [&](const std::string&, const std::vector<std::string>& lines) {
                asked = lines;
                return consent;
            };
            return s.ReceiveCloudShareData(DataOf(i), automatic, 0);
        });
    }

    // The installation's data carries the unsent mark, and a receive there
    // asks about the unsent work before it replaces it; answered No, the
    // receive stops and the work (one journal line) and its mark stay.
    ::testing::AssertionResult KeepsUnsentWorkUnlessAllowed(const TInstallation& i)
    {
        if (!Unsent(i))
            return ::testing::AssertionFailure() << i.Name << " carries no unsent mark";
        std::vector<std::string> asked;
        const std::int32_t result = ReceiveAnswering(i, false, asked);
        if (result != 1 || asked.empty() || asked[0] != comm::cloud::kUnsentHead)
            return ::testing::AssertionFailure() << "the receive answered " << result << " and asked "
                                                 << (asked.empty() ? std::string("nothing") : asked[0]);
        if (JournalsOf(i) != 1 || !Unsent(i))
            return ::testing::AssertionFailure() << "the work or its mark went";
        return ::testing::AssertionSuccess();
    }

    // Area 3 as the server reports it now.
    comm::TRelayAreaRecord Area()
    {
        comm::TRelayCommands relay(servers_->Settings(), comm::TRelayOperator{});
        relay.SyoriType = 25;
        relay.CommId = kCommId;
        EXPECT_EQ(1, relay.QueryServerInfo());
        return relay.ServerInfo.Areas[kArea - 1];
    }

    void ExecOn(const TInstallation& i, const std::string& sql)
    {
        db::Database database;
        database.Attach(DataOf(i) + "/qhacc.fdb", dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query(database, tr, sql).ExecSQL();
        tr.Commit();
    }
    std::string SingleOn(const TInstallation& i, const std::string& sql)
    {
        db::Database database;
        database.Attach(DataOf(i) + "/qhacc.fdb", dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query q(database, tr, sql);
        q.Open();
        return q.Eof() || q.FieldByIndex(0).IsNull() ? std::string("(null)") : q.FieldByIndex(0).AsString();
    }
    // The data's stamp; 0 when it has none.
    TDateTime CloudTimeOf(const TInstallation& i)
    {
        db::Database database;
        database.Attach(DataOf(i) + "/qhacc.fdb", dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query q(database, tr, "SELECT CLOUD_TIME FROM ACCDEF1 WHERE REC=1");
        q.Open();
        return q.FieldByIndex(0).IsNull() ? 0 : q.FieldByIndex(0).AsDateTime();
    }
    // Whether the data's stamp is the area's.
    ::testing::AssertionResult HoldsAreaStamp(const TInstallation& i)
    {
        const std::string area = Area().SentAtFull;
        const TDateTime local = CloudTimeOf(i);
        if (comm::SameStamp(local, comm::StampOf1833(area)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << i.Name << " holds " << FormatDateTime("yyyy/mm/dd hh:nn:ss", local) << ", the area " << area;
    }
    // A journal line only the data that took it has.
    void PostJournal(const TInstallation& i)
    {
        ExecOn(i,
               "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, TAXUH, "
               "NUK, ZEI) VALUES (9001, 4501, 4501, 0, 0, ' ', '111', ' ', ' ', 4, 0, 12345, 0)");
    }
    int JournalsOf(const TInstallation& i)
    {
        return std::stoi(SingleOn(i, "SELECT COUNT(*) FROM SIWAKE WHERE REC=9001"));
    }
    // Whether the data carries the mark of a send that did not complete.
    bool Unsent(const TInstallation& i)
    {
        return SingleOn(i, "SELECT ATEXT FROM ACCREG WHERE AGROUP='通信設定' AND ACODE='クラウド未送信'") == "1";
    }
    std::string AreaFolder() const { return servers_->FtpRoot() + "/" + kCommId + "/03"; }
    std::string RemoteFile() const { return AreaFolder() + "/cpacc.wen"; }
    // The relay commands as the installation's screen makes them.
    std::unique_ptr<comm::TRelayCommands> RelayAs(const TInstallation& i)
    {
        ScopedEnv computer("LEDRIX_COMPUTERNAME", i.Computer);
        auto relay = std::make_unique<comm::TRelayCommands>(
            servers_->Settings(), comm::TRelayOperator{i.OperatorCode, i.OperatorName, false});
        relay->SyoriType = 21;
        relay->CommId = kCommId;
        relay->PrepareOperatorNames();
        return relay;
    }
    // The request lines the relay server has read so far.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> lines;
        std::istringstream in(FileExists(servers_->RequestLog()) ? ReadFileBytes(servers_->RequestLog()) : "");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Whether the request line names the command.
    static bool Is(const std::string& line, int code)
    {
        return line.find("Scode=" + std::to_string(code) + "&") != std::string::npos;
    }

    const TInstallation A{"a", 3, "経理 太郎", "PC-A"};
    const TInstallation B{"b", 7, "営業 花子", "PC-B"};
    std::unique_ptr<CommServers> servers_;

private:
    TACCINF savedAccInf_;
};

}  // namespace cloudtest
