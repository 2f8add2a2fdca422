#pragma once
// Company data in data/0001 registered as row 1 of the data list, a temp
// folder, a send work folder, and the receive of a backup over that data.

#include "comm/support/CompanyDataFixture.h"

#include "comm/datafile/TransferBackup.h"
#include "dataselect/DataListAccess.h"
#include "foundation/companydata/DataInfoFile.h"
#include "foundation/files/BackupTrailer.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace commtest {

namespace fs = std::filesystem;

class TransferBackupTest : public commtest::CompanyDataTest {
protected:
    void SetUp() override
    {
        CompanyDataTest::SetUp();
        SystemDef.TempDir = (folder_ / "temp").string();
        fs::create_directories(folder_ / "temp");
        fs::create_directories(folder_ / "ComS");
        Exec(
            "UPDATE ACCDEF1 SET SHOUGOU='東京商事',ENTTEXT='東京商事 第1期',KISHU='2024-04-01',KIMATU='2025-03-31' "
            "WHERE REC=1");
        Row(1, "元の会社", 1, Data().string());
        companyName_ = CompanyName();
        backup.DataPath = Data().string();
        backup.GridRow = 0;
        backup.Comparison.Consent = [](const std::string&, const std::vector<std::string>&) { return false; };
    }
    fs::path Sent() const { return folder_ / "ComS" / "qhacc.fbk"; }
    // The company name the data's information file gives.
    std::string CompanyName()
    {
        TDataInfomationRec info;
        backup.Comparison.Information.ReadDataIni(Data().string(), info);
        kishu_ = info.KISHU;
        kimatu_ = info.KIMATU;
        return info.SHOUGOU;
    }
    void Exec(const std::string& sql)
    {
        db::Database database;
        database.Attach((Data() / "qhacc.fdb").string(), dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query(database, tr, sql).ExecSQL();
        tr.Commit();
    }
    // The first column of the first row of a query on the company data;
    // nothing when there is no row.
    std::optional<std::string> CompanyValue(const std::string& sql)
    {
        db::Database database;
        database.Attach((Data() / "qhacc.fdb").string(), dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query q(database, tr, sql);
        q.Open();
        return q.Eof() ? std::nullopt : std::optional<std::string>(q.FieldByIndex(0).AsString());
    }
    std::string CompanySingle(const std::string& sql) { return CompanyValue(sql).value_or(""); }
    std::string Marker()
    {
        return CompanyValue("SELECT ATEXT FROM ACCREG WHERE AGROUP='試験' AND ACODE='印'").value_or("(none)");
    }
    // Sends the data as it is now.
    void SendBackup()
    {
        ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
        backup.SyoriType = 1;
        ASSERT_TRUE(backup.BackupDataForSend(Sent().string(), true));
        if (DM->IBTransactionDAT.InTransaction())
            DM->IBTransactionDAT.Commit();
        DM->fnAccDatDisConnected(Data().string(), false, false);
    }
    int Status() { return IniFile(DataInfoFileOfFolder(Data().string())).ReadInteger("DATASTS", "STATUS", -1); }
    bool TempHoldsNoBackup() const { return !fs::exists(folder_ / "temp" / "qhacc.fbk"); }

    // The open data as the screen would tell it: the data module's
    // connections, this test's temp folder and group, the company facts.
    TTransferSetting Setting()
    {
        TTransferSetting s{DM->IBDatabaseDEF, DM->IBDatabaseDAT, DM->ServerFileOperations};
        s.DataInUse = [](const std::string& folder) { return DM->AccDatInConnection(1, "", folder, false); };
        s.ReleaseFileManager = [] {};
        s.Login = TDataFileLogin{"", dbtest::User, dbtest::Password};
        s.TempDir = (folder_ / "temp").string();
        // As the program guards them: the data folders lie inside these.
        s.GuardedPlaces = {(folder_ / "data").string(), (folder_ / "temp").string(), (folder_ / "user").string(),
                           (folder_ / "program").string()};
        s.GroupId = datalisttest::Group;
        s.CompanyName = companyName_;
        s.Kishu = StrToDate(kishu_);
        s.Kimatu = StrToDate(kimatu_);
        s.MergedKind = mergedKind_;
        s.DataVersion = {15, 1, 2};
        return s;
    }

    TTransferBackup backup{TTransferScreenHooks{nullptr, nullptr, nullptr, nullptr, [this] { return Setting(); }}};
    std::string companyName_, kishu_, kimatu_;
    int mergedKind_ = 0;
};

}  // namespace commtest
