#pragma once
// The newest company data in data/0001 connected on the data module, the
// temp folder of the test, and the dump templates of the installation.

#include "comm/support/CompanyDataFixture.h"
#include "comm/webanalysis/TWebDbSqlDump.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/AccInf.h"
#include "platform/db/Query.h"
#include "support/QueryRows.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace webdumptest {

class WebDumpTest : public commtest::CompanyDataTest {
protected:
    void SetUp() override
    {
        CompanyDataTest::SetUp();
        SystemDef.TempDir = (folder_ / "temp").string();
        SystemDef.ProgramParentDir = WEBANALYSIS_INSTALL_DIR;
        SystemDef.ProgramTitle = "会計大将";
        SystemDef.ProgramVersion = "1.0.0";
        std::filesystem::create_directories(SystemDef.TempDir);
    }
    void TearDown() override { CompanyDataTest::TearDown(); }

    // Runs SQL on the company data through a connection of the test's own,
    // before the data module connects.
    void Exec(const std::string& sql)
    {
        db::Database database;
        database.Attach((Data() / "qhacc.fdb").string(), dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query query(database, tr);
        query.SetParamCheck(false);
        query.SetSQL(sql);
        query.ExecSQL();
        tr.Commit();
    }
    std::string Single(const std::string& sql)
    {
        const std::vector<std::string> rows = dbtest::QueryRows((Data() / "qhacc.fdb").string(), sql);
        return rows.empty() ? std::string("(none)") : rows.front();
    }
    // Connects the data on the data module and reads its information.
    void Connect()
    {
        ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
        ASSERT_TRUE(fnGetAccInfo());
    }

    // The connected data as the screen hands it to the dump.
    static webanalysis::TDumpSource Source() { return webanalysis::DumpSourceOf(DM->IBDatabaseDAT, AccInf, SystemDef); }

    // Dumps the connected data (or the source given) into the database name
    // given; the file's bytes, empty when the dump failed.
    std::string Dump(const std::string& name = "navigo_d_AB1234_3") { return Dump(Source(), name); }
    std::string Dump(webanalysis::TDumpSource source, const std::string& name = "navigo_d_AB1234_3")
    {
        webanalysis::TWebDbSqlDump dump(std::move(source));
        dump.DatabaseName = name;
        const bool done = dump.DumpAccData();
        EXPECT_TRUE(done) << (messages.shown.empty() ? std::string() : messages.shown.back().Text);
        path_ = dump.DumpPath();
        if (!done)
            return {};
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    const std::string& DumpPath() const { return path_; }

    RecordingMessagePresenter messages;

private:
    std::string path_;
};

}  // namespace webdumptest
