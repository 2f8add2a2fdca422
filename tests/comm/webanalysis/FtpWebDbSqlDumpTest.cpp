/*
 * Tests the upload of the web-analysis dump against local web and FTP servers: the fixture scripts
 * the web server's answers to the handshake (pmd=1000) and the completion (pmd=1100), runs
 * TFtpWebDbSqlDump::UploadDump and returns the code it sets. Each test then checks the server's
 * request log, the zip left under the FTP root, and that the local dump and zip are gone. Connect
 * must run before Upload, and Upload records the dump's path for the checks that follow.
 */
#include "comm/webanalysis/WebDumpFixture.h"

#include "comm/support/WebAnalysisServers.h"
#include "comm/webanalysis/TFtpWebDbSqlDump.h"
#include "comm/webanalysis/WebAnalysisResult.h"
#include "platform/ChildProcess.h"
#include "support/BoundedWait.h"

#include <functional>

namespace fs = std::filesystem;

namespace {

// The first line logged for every upload that passes the local checks; the ID "AB-12-34" goes out
// as fnm=AB1234, without its hyphens.
constexpr const char* Handshake = "Zorvath\t/request.php?pmd=1000&fnm=AB1234\n";

// The company data, the service's web server and its FTP server, where the
// ID AB1234 logs in with a password holding a colon.
class UploadTest : public webdumptest::WebDumpTest {
protected:
    void SetUp() override
    {
        WebDumpTest::SetUp();
        // By default the handshake is accepted and the completion answers "000", so each test
        // changes only the step it exercises.
        Answer(Accepting(), R"({"http": 200, "headers": {"X-Status": "000"}})");
    }
    // The default password matches the FTP account made at the foot of the class, so passing any
    // other one makes the FTP login fail (code 821).
    std::string Accepting(const std::string& password = "pa:ss") const
    {
        return R"({"http": 200, "headers": {"X-Add": ")" + servers.FtpHost() + R"(", "X-Pas": ")" + password +
               R"(", "X-Status": "000"}})";
    }
    void Answer(const std::string& handshake, const std::string& completion)
    {
        // The keys are the pmd values of the two requests, and each maps to the answer the web
        // server gives.
        servers.SetBehaviour(R"({"1000": )" + handshake + R"(, "1100": )" + completion + "}");
    }
    std::string Upload(const std::string& id, int number) { return Upload(id, number, Source()); }
    std::string Upload(const std::string& id, int number, webanalysis::TDumpSource source)
    {
        webanalysis::TFtpWebDbSqlDump upload(
            webanalysis::TWebAnalysisSettings{{servers.WebHost(), servers.CaFile(), 5}, "INST-0001-XY"},
            std::move(source));
        // "(unset)" differs from every expected code, so a run that never sets the code fails each
        // comparison.
        std::string code = "(unset)";
        upload.UploadDump(id, number, code);
        // Read after UploadDump, even a failed one, so the tests can check that the dump file was
        // removed.
        dumpPath_ = upload.Dump().DumpPath();
        return code;
    }
    fs::path DumpFolder() const { return fs::path(SystemDef.TempDir) / webanalysis::DumpFolderName; }
    fs::path Uploaded(int number) const
    {
        // Two digits and the terminator: number 3 gives "03", so Uploaded(3) is
        // <root>/AB1234/03/qhacc.zip.
        char folder[3];
        std::snprintf(folder, sizeof folder, "%02d", number);
        return fs::path(servers.FtpRoot()) / "AB1234" / folder / "qhacc.zip";
    }
    void Setting(const std::string& code, const std::string& type, const std::string& text)
    {
        // MATCHING replaces an existing setting, so a loop can switch one value per case.
        Exec("UPDATE OR INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES('ＷＥＢ会議設定','" + code + "','" + type +
             "','" + text + "') MATCHING (AGROUP,ACODE)");
    }

    // One FTP account, AB1234, whose password holds a colon, so the login must not split it.
    WebAnalysisServers servers{{{"AB1234", "pa:ss"}}};
    std::string dumpPath_;
};

// Runs unzip and gives its exit code; the files go to folder.
int Unzip(const std::string& password, const fs::path& zip, const fs::path& folder)
{
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::Discard();
    options.stderrTarget = proc::OutputTarget::Discard();
    proc::ChildProcess unzip({"unzip", "-P", password, "-o", zip.string(), "-d", folder.string()}, options);
    unzip.Start();
    // Only the exit code counts; the output of unzip is discarded.
    return testsupport::WaitBounded(unzip, "unzip of " + zip.string()).code;
}

TEST_F(UploadTest, UploadLeavesThePasswordZipOfTheDumpOnTheServerAndReportsCompletion)
{
    Connect();
    EXPECT_EQ(Upload("AB-12-34", 3), "000");
    EXPECT_EQ(servers.RequestLog(),
              std::string(Handshake) + "Zorvath\t/request.php?pmd=1100&fnm=AB1234&dno=3&dvr=15.0.0&fpa=Qorbek7151\n");

    // Debian's unzip opens it with the service's password, and only with it.
    ASSERT_TRUE(fs::exists(Uploaded(3)));
    // The wrong password must fail before the right one extracts, so a zip without a password
    // would not pass.
    EXPECT_NE(Unzip("wrong", Uploaded(3), folder_ / "bad"), 0);
    ASSERT_EQ(Unzip("Qorbek7151", Uploaded(3), folder_ / "unzipped"), 0);
    std::ifstream in(folder_ / "unzipped" / "qhacc.sql", std::ios::binary);
    std::ostringstream sql;
    sql << in.rdbuf();
    EXPECT_EQ(sql.str().rfind("-- \r\n-- Web Navigore DataBase Dump\r\n", 0), 0u);
    EXPECT_NE(sql.str().find("USE `navigo_d_AB1234_3`;\r\n"), std::string::npos);

    // The dump and its zip are removed: the zip's password is no secret.
    EXPECT_FALSE(fs::exists(dumpPath_));
    EXPECT_FALSE(fs::exists(DumpFolder() / "qhacc.zip"));
}

TEST_F(UploadTest, EachFailingStepEndsWithItsCodeAndNoCompletionAfterAFailedTransfer)
{
    // requests is exactly what the case must add to the request log; "" means nothing reached the
    // server.
    struct Case {
        const char* name;
        std::string id;
        int number;
        std::string handshake;
        std::string completion;
        std::function<void()> prepare;
        std::string code;
        std::string requests;
    };
    const std::string accepted = R"({"http": 200, "headers": {"X-Status": "000"}})";
    const std::string completionSent =
        std::string(Handshake) + "Zorvath\t/request.php?pmd=1100&fnm=AB1234&dno=3&dvr=15.0.0&fpa=Qorbek7151\n";
    // Cases 801, 802 and 811 stop before any request goes out. The last three cases depend on the
    // order: the "held" folder left by the upload-refused case is removed by the
    // completion-refused case, so its upload succeeds and only the completion fails.
    const std::vector<Case> cases = {
        {"no ID", "", 3, Accepting(), accepted, {}, "801", ""},
        {"number 0", "AB-12-34", 0, Accepting(), accepted, {}, "802", ""},
        {"number 11", "AB-12-34", 11, Accepting(), accepted, {}, "802", ""},
        // Database names the service's server would refuse: nothing goes up.
        {"an ID too long for a database name", std::string(54, 'A'), 3, Accepting(), accepted, {}, "811", ""},
        {"an ID with a NUL byte", std::string("AB\0CD", 5), 3, Accepting(), accepted, {}, "811", ""},
        {"handshake refused",
         "AB-12-34",
         3,
         R"({"http": 200, "headers": {"X-Status": "002"}})",
         accepted,
         {},
         "002",
         Handshake},
        {"handshake HTTP error", "AB-12-34", 3, R"({"http": 500, "headers": {}})", accepted, {}, "831", Handshake},
        {"handshake without status", "AB-12-34", 3, R"({"http": 200, "headers": {}})", accepted, {}, "", Handshake},
        {"FTP login refused", "AB-12-34", 3, Accepting("other"), accepted, {}, "821", Handshake},
        {"FTP folder missing", "AB-12-34", 5, Accepting(), accepted, [&] { fs::remove_all(Uploaded(5).parent_path()); },
         "823", Handshake},
        {"FTP upload refused", "AB-12-34", 3, Accepting(), accepted,
         [&] { fs::create_directories(Uploaded(3) / "held"); }, "824", Handshake},
        {"completion refused", "AB-12-34", 3, Accepting(), R"({"http": 200, "headers": {"X-Status": "912"}})",
         [&] { fs::remove_all(Uploaded(3)); }, "912", completionSent},
        {"completion HTTP error",
         "AB-12-34",
         3,
         Accepting(),
         R"({"http": 503, "headers": {}})",
         {},
         "831",
         completionSent},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log only grows, so the part after this size holds this case's requests alone.
        const std::size_t before = servers.RequestLog().size();
        Answer(c.handshake, c.completion);
        // prepare changes the FTP tree, and that change stays for the later cases.
        if (c.prepare)
            c.prepare();
        EXPECT_EQ(Upload(c.id, c.number), c.code);
        EXPECT_EQ(servers.RequestLog().substr(before), c.requests);
        EXPECT_FALSE(fs::exists(dumpPath_));
        EXPECT_FALSE(fs::exists(DumpFolder() / "qhacc.zip"));
    }
    // The caller shows a code with its text.
    std::string text;
    webanalysis::GetResultText("824", text);
    EXPECT_EQ(text, "FTP アップロード失敗");
    webanalysis::GetResultText("002", text);
    EXPECT_EQ(text, "「qvaimu」データより、認証不許可");
    // A code without a text of its own gets the text of an unknown error.
    webanalysis::GetResultText("00", text);
    EXPECT_EQ(text, "原因不明のエラー発生");
}

TEST_F(UploadTest, CompletionCarriesTheDataVersionAndTheMeeting)
{
    struct Case {
        TVersionNumbers version;
        const char* meeting;
        const char* dateSwitch;
        std::string tail;
    };
    // "4月3日　14：05" in CP932, percent-encoded; the "&" and "=" of the
    // meeting URL are encoded so that the URL arrives whole.
    const std::string url = "&meeting_url=https://m.example/j?a%3D1%26b%3D2";
    // The data version is sent as 8.0.0 for 7.5.3 and 8.0.1, and 12.1.3 goes as 12.1.0. The
    // meeting fields are sent only at 15.0.0 with meetings on. A date switch of "2" sends an empty
    // date. The installation "INST-0001-XY" goes as active_id=INST0001XY.
    const std::vector<Case> cases = {
        {{7, 5, 3}, "0", "1", "&dvr=8.0.0&fpa=Qorbek7151"},
        {{8, 0, 1}, "0", "1", "&dvr=8.0.0&fpa=Qorbek7151"},
        {{12, 1, 3}, "1", "0", "&dvr=12.1.0&fpa=Qorbek7151"},
        {{15, 0, 0},
         "1",
         "1",
         "&dvr=15.0.0&fpa=Qorbek7151" + url + "&meeting_date=4%8C%8E3%93%FA%81@14%81F05&active_id=INST0001XY"},
        {{15, 0, 0}, "1", "2", "&dvr=15.0.0&fpa=Qorbek7151" + url + "&meeting_date=&active_id=INST0001XY"},
    };
    // Exec uses a connection of the test's own, so the settings are written before Connect reads
    // them.
    Setting("ＵＲＬ", "文字", "https://m.example/j?a=1&b=2");
    Setting("開催日時", "日時", "2021/04/03 14:05:00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        Setting("ＷＥＢ会議を行う", "整数", c.meeting);
        Setting("開催日時を指定", "整数", c.dateSwitch);
        Connect();
        webanalysis::TDumpSource source = Source();
        source.DataVersion = c.version;
        const std::size_t before = servers.RequestLog().size();
        EXPECT_EQ(Upload("AB-12-34", 3, std::move(source)), "000");
        const std::string log = servers.RequestLog().substr(before);
        // Only the completion request is compared, from its pmd onward.
        const std::string completion = log.substr(log.find("pmd=1100"));
        EXPECT_EQ(completion, "pmd=1100&fnm=AB1234&dno=3" + c.tail + "\n");
        // Disconnecting lets the next case's Connect read the settings written for it.
        DM->fnAccDatDisConnected(Data().string(), false, false);
    }
}

}  // namespace
