// Company data whose information file cannot be written when the wizard
// closes: the operator is told which file and why, the data is closed and
// he is logged off all the same, and the state "in use" that the file keeps
// is taken back when the same operator chooses the data again on this
// computer, without the details dialog.

#include "app/wizard/WizardTestSupport.h"

#include "ListedData.h"

#include "dataselect/DataListAccess.h"
#include "dataselect/screens/DataSenkakuProcess.h"
#include "support/RecordingMessagePresenter.h"
#include "support/WhenProgressShows.h"

#include <QTableWidget>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using namespace wizardtest;

class DataLeftInUseTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        RegisterDataSenkakuProcess();
        ListData(sysDir_ / SysDbFileName, dataDir_, folder_ / "blank");
    }

    // The wizard started and logged on, its data chosen on the data
    // selection's first row.
    void StartWithTheData()
    {
        StartAndChoose();
        ASSERT_EQ(form_->listDataInfo->rowCount(), 4) << testing::PrintToString(Texts());
    }
    // The same, whatever the choice comes to.
    void StartAndChoose()
    {
        // The end of a run clears the program's hooks; a start has them.
        ProcessLauncherHook = LaunchRegistered;
        Start({});
        InstallDataModuleServices(*DM);
        WhenModalShows([](QWidget* window) {
            auto* box = qobject_cast<TDataSentakuBox*>(window);
            ASSERT_NE(box, nullptr);
            OnRow(*box, 1);
            QTest::keyClick(box->PerfectGrid1, Qt::Key_F12);
            // A refused choice leaves the screen open: it is cancelled, so
            // that the refusal fails the test instead of holding it.
            if (box->isVisible())
                QTest::keyClick(box->PerfectGrid1, Qt::Key_Escape);
        });
        Next();
        ASSERT_EQ(form_->CurrentPageName(), "page2");
        QTest::mouseClick(form_->btnDataSentaku, Qt::LeftButton);
    }
    std::vector<std::vector<std::string>> LoggedOn()
    {
        return schematest::Session((sysDir_ / SysDbFileName).string()).Rows("SELECT * FROM LOGONUSERLIST");
    }
};

TEST_F(DataLeftInUseTest, AFailedCloseNamesTheFileAndTheNextChoiceTakesTheDataBack)
{
    const fs::path info = dataDir_ / "qhacc.ini";
    StartWithTheData();
    ASSERT_EQ(DataStateOf(dataDir_), 2);

    // The file cannot be written any more (as on a full disk): the close
    // says which file and why, in the program's words.
    fs::permissions(info, fs::perms(0444));
    messages_.shown.clear();
    form_->close();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text,
              "データの状態を「使用中」から戻せませんでした。\r「" + info.string() +
                  "」に書き込めません。\rファイルまたはフォルダに書き込む権限がありません。\r"
                  "書き込めるようにしてから、このコンピュータで同じオペレータがデータを選択すると、状態は戻ります。\r"
                  "他のオペレータが選択するときは、データ選択画面の[情報]ボタンで「データの状態を回復する」を"
                  "行って下さい。");
    EXPECT_EQ(messages_.shown[0].Type, TMsgDlgType::mtError);
    // The data is closed and the operator logged off all the same; only the
    // file still says "in use".
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    EXPECT_TRUE(LoggedOn().empty());
    EXPECT_EQ(DataStateOf(dataDir_), 2);
    EndAndCollect();

    // The next start, the file writable again: the same operator chooses
    // the data without being refused, and it is his again until he closes.
    fs::permissions(info, fs::perms(0644));
    messages_.shown.clear();
    StartWithTheData();
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(DataStateOf(dataDir_), 2);
    form_->close();
    EXPECT_EQ(DataStateOf(dataDir_), 1);
    EXPECT_TRUE(messages_.shown.empty());
}

// The engine refuses the open the choice led to (the data file went away
// between them, as with a disk taken out): the in-use mark the choice wrote
// goes with it, since nothing would hold the data behind it.
TEST_F(DataLeftInUseTest, AnOpenTheEngineRefusesTakesTheChoicesMarkBack)
{
    const fs::path file = dataDir_ / "qhacc.fdb";
    const fs::path away = dataDir_ / "qhacc.away";
    // At the open's progress: between the choice and the engine's attach.
    const WhenProgressShows open([&] { fs::rename(file, away); }, QStringLiteral("接続中"));
    // The engine's error, then the question whether to choose again.
    messages_.answers = {mrOk, mrCancel};
    StartAndChoose();
    ASSERT_TRUE(open.Acted());
    fs::rename(away, file);
    ASSERT_FALSE(messages_.shown.empty());
    EXPECT_NE(messages_.shown.back().Text.find("別のデータを選択しますか？"), std::string::npos)
        << messages_.shown.back().Text;
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    EXPECT_EQ(form_->listDataInfo->rowCount(), 0);
    EXPECT_EQ(DataStateOf(dataDir_), 1);
}

}  // namespace
