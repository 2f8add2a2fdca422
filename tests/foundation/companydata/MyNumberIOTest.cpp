/*
 * Tests the My Number helpers: the log comment chosen by state and process, the password check
 * with its prompt, and the management log kept inside company data files. The prompt is a
 * replaceable callback set with SetMyNumberPasswordPrompt. The password fixture feeds it a list of
 * answers and counts how many were asked. The log fixture fills SystemDef and the database
 * globals, creates the data module, and copies one master database into folders "a" and "b" under
 * the same company name, so one can merge into the other.
 */
#include "foundation/companydata/MyNumberIO.h"

#include "foundation/data/DataModule.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each state with a process has its own sentence. States 9 and 10 ignore the process. The unknown
// state 0 gives the text with "**" in place of the verb.
TEST(MyNumberLogCommentTest, ComposesOrOverridesByStateAndProcess)
{
    struct Case {
        std::uint8_t state;
        const char* process;
        const char* comment;
    };
    for (const Case& c :
         {Case{6, "データ送信", "マイナンバー情報を含むデータが送信されました。"},
          Case{6, "データ選択", "マイナンバー情報を含むデータが保存されました。"},
          Case{7, "クラウドシェア受信", "マイナンバー情報を含むデータが受信されました。"},
          Case{7, "データ選択", "マイナンバー情報を含むデータが復元されました。"},
          Case{8, "データ送信", "マイナンバー情報を含めずにデータが送信されました。"},
          Case{3, "データ送信", "マイナンバー情報が削除されました。"},
          Case{9, "", "マイナンバー管理パスワードを既定値に設定しました。"},
          Case{10, "", "マイナンバー管理パスワードを変更しました。"}, Case{0, "", "マイナンバー情報**されました。"}}) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(MyNumberLogComment(c.state, c.process), c.comment);
    }
}

class MyNumberPasswordTest : public ::testing::Test {
protected:
    // Clearing the prompt after each test stops a lambda that captures this fixture from outliving
    // it.
    void TearDown() override { SetMyNumberPasswordPrompt({}); }

    // A prompt that answers from the list (nothing: cancelled).
    void Answer(std::vector<std::optional<std::string>> answers)
    {
        answers_ = std::move(answers);
        asked_ = 0;
        // The prompt checks that attempts count up from 1 and answers them in order. at() throws
        // when asked more often than answers were given, so an extra attempt fails the test.
        SetMyNumberPasswordPrompt([this](int attempt) -> std::optional<std::string> {
            EXPECT_EQ(attempt, asked_ + 1);
            return answers_.at(static_cast<std::size_t>(asked_++));
        });
    }

    std::vector<std::optional<std::string>> answers_;
    int asked_ = 0;
    dbtest::SavedGlobals saved_;
};

TEST_F(MyNumberPasswordTest, AdministratorsGetThreeAttempts)
{
    // With MYNUMBER_ADM 0 the check passes without asking. With 1, an empty stored password fails
    // without asking.
    SystemDef.MYNUMBER_ADM = 0;
    Answer({});
    EXPECT_TRUE(TMyNumberIO::ConfirmMyNumberPassword("abc12345"));  // no prompt for others
    EXPECT_EQ(asked_, 0);

    SystemDef.MYNUMBER_ADM = 1;
    EXPECT_FALSE(TMyNumberIO::ConfirmMyNumberPassword(""));
    EXPECT_EQ(asked_, 0);

    // Three wrong answers use up every attempt (asked_ 3), and a nullopt cancels at the second.
    Answer({"x", "y", "z"});
    EXPECT_FALSE(TMyNumberIO::ConfirmMyNumberPassword("abc12345"));
    EXPECT_EQ(asked_, 3);

    Answer({"x", std::nullopt});
    EXPECT_FALSE(TMyNumberIO::ConfirmMyNumberPassword("abc12345"));
    EXPECT_EQ(asked_, 2);

    // A leading full-width space and a trailing space are trimmed before comparing.
    Answer({"x", "　abc12345 "});  // blanks around the entry do not count
    EXPECT_TRUE(TMyNumberIO::ConfirmMyNumberPassword("abc12345"));

    // The first answer differs only by case and is refused, so the second is needed: asked_ 2.
    Answer({"ABC12345", "abc12345"});  // letter case does
    EXPECT_TRUE(TMyNumberIO::ConfirmMyNumberPassword("abc12345"));
    EXPECT_EQ(asked_, 2);
}

// The management log needs the table that update 8.0.0 brings.
class MyNumberLogTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        dbtest::FirebirdTest::SetUp();
        SystemDef.USER = dbtest::User;
        SystemDef.PASSWORD = dbtest::Password;
        SystemDef.HOSTNAME.clear();
        SystemDef.LogDir = (folder_ / "log").string();
        SystemDef.ProductSerial = "S-0001";
        SystemDef.LOGINCODE = 7;
        SystemDef.OPNAME = "経理 太郎";
        SystemDef.PCName = "PC01";
        DataDbFileName = "qhacc.fdb";
        SysDbFileName = "qhaccdef.fdb";
        ConnectionMode = 0;
        DM = std::make_unique<TDM>();
        // A log merges only into data of the same company name.
        for (const char* data : {"a", "b"}) {
            dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Db(data));
            db::Database database;
            database.Attach(Db(data), dbtest::User, dbtest::Password);
            db::Transaction transaction(database);
            transaction.Start();
            db::Query(database, transaction, "UPDATE ACCDEF1 SET SHOUGOU='株式会社テスト' WHERE REC=1").ExecSQL();
            transaction.Commit();
        }
    }
    void TearDown() override
    {
        // The module goes before ConnectionMode is restored, while the mode it was built under
        // still holds.
        DM.reset();
        ConnectionMode = savedMode_;
    }
    std::string Db(const char* data) const { return (folder_ / data / "qhacc.fdb").string(); }

    RecordingMessagePresenter messages_;
    dbtest::SavedGlobals saved_;
    // Read when the fixture is built, before SetUp sets ConnectionMode to 0.
    const std::uint8_t savedMode_ = ConnectionMode;
};

TEST_F(MyNumberLogTest, SameMomentIsRetriedAndMergeSkipsRowsPresent)
{
    TMyNumberIO io;
    TMyNumberLogRec rec;
    io.MakeMyNumberLogRec(rec, 6, "データ送信");
    // A fixed FHIZUKE gives both adds the same key. The second add is stamped afresh, so the two
    // rows differ.
    rec.FHIZUKE = 46000.5;
    io.AddLogToData(rec, "", Db("a"));
    io.AddLogToData(rec, "", Db("a"));  // the same key: a fresh stamp
    io.LoadMyNumberLogOfData("", Db("a"));
    ASSERT_EQ(io.LogCount, 2);
    EXPECT_EQ(io.LogList[0].FCOMMENT, "マイナンバー情報を含むデータが送信されました。");
    EXPECT_NE(io.LogList[0].FHIZUKE, io.LogList[1].FHIZUKE);

    // Merging twice leaves "b" with two rows, because rows already present are skipped and no
    // message is shown.
    io.MergeMyNumberLog("", Db("b"));  // same company name: both rows
    io.MergeMyNumberLog("", Db("b"));  // and not twice
    TMyNumberIO b;
    b.LoadMyNumberLogOfData("", Db("b"));
    EXPECT_EQ(b.LogCount, 2);
    EXPECT_TRUE(messages_.shown.empty());
}

}  // namespace
