// An office's own books of an older version, from their registration to
// their export, as the README's road goes: the database tool registers the
// company (its version read from the data), the wizard's data selection
// does not offer it and says why, the program's update command brings it up
// through the update dialog, and the wizard then chooses it and writes the
// export. Nothing stands in: the real tool, launcher, selection screen,
// update dialog and update units.

#include "app/endtoend/EndToEndTestSupport.h"
#include "app/main/UpdateCall.h"

#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "dbupdate/screens/TDbUpdateBox.h"
#include "foundation/text/VersionUtils.h"
#include "platform/ChildProcess.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/BoundedWait.h"

#include <QPlainTextEdit>
#include <QWidget>

namespace {

using namespace wizardtest;

class OwnBooksRoadTest : public endtoendtest::EndToEndTest {
protected:
    void SetUp() override
    {
        LayOutCompany(exporttest::RunningTestName());
        // The office's books at 14.0.0 in place of the current ones.
        std::filesystem::remove(DataFile());
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile("14.0.0"), DataFile());
        LayOutWizard();
        RegisterDataSenkakuProcess();
        InstallProgramHooks();
    }

    int Register()
    {
        proc::ChildOptions options;
        options.SetEnv("FIREBIRD", dbtest::TestFirebird::Get().Root().string());
        dbtest::SetTestLogin(options);
        return testsupport::RunBounded({LEDRIX_DBTOOL, "register", sysDir_.string(), "--data", dataDir_.string(),
                                        "--rec", "3", "--program", (folder_ / "prog").string()},
                                       options)
            .code;
    }

    std::vector<std::string> ListedVersion()
    {
        return schematest::Session((sysDir_ / SysDbFileName).string())
            .Lines("SELECT VER_MAJOR, VER_MINOR1, VER_MINOR2 FROM DATALIST WHERE REC = 3");
    }

    // The wizard's data selection as it opens: the codes it lists and what
    // its hint area says; then chosen (F12 on the first row) or left (Esc).
    void OpenSelection(TForm1& form, bool choose, QStringList& codes, QString& hint)
    {
        WhenModalShows([&, choose](QWidget* window) {
            auto* screen = qobject_cast<TDataSentakuBox*>(window);
            ASSERT_NE(screen, nullptr);
            for (int r = 0; r < screen->PerfectGrid1->Rows(); ++r)
                codes << screen->PerfectGrid1->CellText(r, TDataSentakuBox::colCode);
            hint = screen->HintArea->toPlainText();
            QTest::keyClick(screen->PerfectGrid1, choose ? Qt::Key_F12 : Qt::Key_Escape);
        });
        QTest::mouseClick(form.btnDataSentaku, Qt::LeftButton);
    }

    // The update command, with the operator logging on and agreeing to the
    // update in the dialog.
    std::int32_t Update()
    {
        // The installation's folders the update reads and writes: its
        // scripts, and the work folder of its safety copy.
        SystemDef.SqlDir = LEDRIX_SQL_DIR;
        SystemDef.TempDir = (folder_ / "temp").string();
        std::filesystem::create_directories(SystemDef.TempDir);
        WhenModalShows([](QWidget* window) {
            auto* logon = qobject_cast<TLogonBox*>(window);
            ASSERT_NE(logon, nullptr);
            WhenModalShows([](QWidget* next) {
                auto* box = qobject_cast<TDbUpdateBox*>(next);
                ASSERT_NE(box, nullptr);
                ASSERT_TRUE(box->Pending);
                EXPECT_EQ(VersionToText(box->CurrentVersion), "14.0.0");
                QTest::mouseClick(box->cboxAgree, Qt::LeftButton, {}, QPoint(6, box->cboxAgree->height() / 2));
                QTest::mouseClick(box->btnOk, Qt::LeftButton);
            });
            LogOn(*logon);
        });
        QWidget host;
        const std::int32_t result = RunUpdateCall({dataDir_.string(), programPath_}, host);
        DM.reset();
        // The call's program session ends by clearing the framework's hooks.
        InstallProgramHooks();
        return result;
    }
};

TEST_F(OwnBooksRoadTest, BooksAt14AreRegisteredUpdatedAndExported)
{
    ASSERT_EQ(Register(), 0);
    EXPECT_EQ(ListedVersion(), (std::vector<std::string>{"14|0|0"}));

    // Not offered, with the reason in the hint.
    {
        TForm1& form = Start({});
        Next();
        QStringList codes;
        QString hint;
        OpenSelection(form, false, codes, hint);
        EXPECT_TRUE(codes.isEmpty());
        EXPECT_TRUE(hint.contains(QStringLiteral("ﾊﾞｰｼﾞｮﾝが異なるため表示していないﾃﾞｰﾀが1件あります（No.3 14.0）")))
            << hint.toStdString();
        EXPECT_TRUE(hint.contains(QStringLiteral("「ﾃﾞｰﾀの更新」"))) << hint.toStdString();
        form_.reset();
        DM.reset();
    }

    messages_.shown.clear();
    EXPECT_EQ(Update(), UpdateDataCurrent);
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().Text;
    EXPECT_EQ(schematest::Session(DataFile()).Lines("SELECT MAJOR, MINOR1, MINOR2 FROM ACCVERSION WHERE REC = 1"),
              (std::vector<std::string>{"15|0|0"}));
    EXPECT_EQ(ListedVersion(), (std::vector<std::string>{"15|0|0"})) << "the data list still says the old version";

    // Offered now, chosen and exported.
    TForm1& form = Start({});
    Next();
    QStringList codes;
    QString hint;
    OpenSelection(form, true, codes, hint);
    EXPECT_EQ(codes.size(), 1);
    EXPECT_FALSE(hint.contains(QStringLiteral("表示していないﾃﾞｰﾀ"))) << hint.toStdString();
    ASSERT_TRUE(form.DataConnected());
    ASSERT_NO_FATAL_FAILURE(ExportFromTheDataPage(form));
    form_.reset();
    EXPECT_EQ(FileBytes(Written()), FileBytes(OracleFile(0, 1)));
}

// Data already at the program's version is left as it is, with a word.
TEST_F(OwnBooksRoadTest, CurrentDataNeedsNoUpdate)
{
    std::filesystem::remove(DataFile());
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), DataFile());
    WhenModalShows([](QWidget* window) {
        auto* logon = qobject_cast<TLogonBox*>(window);
        ASSERT_NE(logon, nullptr);
        LogOn(*logon);
    });
    QWidget host;
    EXPECT_EQ(RunUpdateCall({dataDir_.string(), programPath_}, host), UpdateDataCurrent);
    EXPECT_EQ(Texts(), std::vector<std::string>{"このデータは更新の必要がありません。\rデータバージョン: 15.0.0"});
}

}  // namespace
