// The checks the wizard makes on opening the chosen data: its password, the
// operator's usual facility and his rights to every facility.

#include "WizardTestSupport.h"

#include "controls/dialogs/TInputDlgBox.h"
#include "foundation/hooks/DataPasswordPrompt.h"
#include "foundation/text/PasswordScramble.h"
#include "foundation/screens/DataPasswordInput.h"

#include <QLabel>
#include <QTableWidget>

namespace {

using namespace wizardtest;

// Tests the checks made when the operator opens a chosen data set: the data password, the
// operator's usual facility, and his licences for every facility. Each test writes its database
// rows first, then starts the wizard, moves to the data page and clicks the data button through
// Choose. Refusals end in a confirmation box whose text ends with Question. The answers queued in
// messages_.answers decide it: OK reopens the selection and Cancel ends the choice.
const std::string Question = "\rデータ選択画面を開き、別のデータを選択しますか？";

class WizardDataChecksTest : public WizardTest {
protected:
    void TearDown() override
    {
        // Clears the prompt hook that InstallDataPasswordPrompt sets, so a later test does not get
        // the password dialog.
        SetDataPasswordPrompt({});
        WizardTest::TearDown();
    }

    void SetDataPassword(const std::string& password)
    {
        TEasyEncodeInfo info;
        ClearEasyEncodeInfo(info);
        // Plain and target length both use DataPasswordLength, and EasyEncode must return 1 or the
        // test stops before anything is written.
        info.TargetLen = info.PlainLen = DataPasswordLength;
        info.Key = std::string(DataPasswordKey);
        info.PlainText = password;
        ASSERT_EQ(EasyEncode(info), 1);
        // The MATCHING clause keeps one row per group and code, so a second call replaces the
        // stored password rather than adding another.
        Exec(
            "UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', 'データパスワードV2', "
            "'文字', '" +
            info.CodeText + "') MATCHING (AGROUP, ACODE)");
    }

    // The operator without level 9: his facility rights count.
    void Restrict()
    {
        schematest::Session((sysDir_ / SysDbFileName).string())
            .Exec("UPDATE OPERATOR SET JOBLEVEL = 1 WHERE OPCODE = 20");
    }

    // Answers the password dialog with each entry in turn; records what the
    // dialog showed.
    void AnswerPasswords(std::vector<std::string> entries)
    {
        if (entries.empty())
            return;
        // The lambda keeps its own copy of the entries. It takes the first entry and calls
        // AnswerPasswords with the rest before clicking OK, so the handler for the dialog that
        // follows is already in place. With no entries left, nothing is registered.
        WhenModalShows([this, entries](QWidget* window) mutable {
            auto* box = qobject_cast<TInputDlgBox*>(window);
            ASSERT_NE(box, nullptr);
            prompts_.push_back(box->lblMain->text().toStdString());
            captions_.push_back(box->windowTitle().toStdString());
            const std::string entry = entries.front();
            entries.erase(entries.begin());
            AnswerPasswords(entries);
            // Cleared first so the typed entry does not run on from text already in the field.
            box->txtInput->clear();
            QTest::keyClicks(box->txtInput, QString::fromStdString(entry));
            QTest::mouseClick(box->btnOK, Qt::LeftButton);
        });
    }

    void Choose() { QTest::mouseClick(form_->btnDataSentaku, Qt::LeftButton); }

    std::vector<std::string> prompts_;
    std::vector<std::string> captions_;
};

TEST_F(WizardDataChecksTest, WrongPasswordThreeTimesRefusesTheData)
{
    SetDataPassword("Pw12");
    InstallDataPasswordPrompt();
    Start({});
    Next();
    // All three entries are wrong: "pw12" differs only in case and "Pw1" is one character short.
    // So there is one first prompt and then two asks for the right password.
    AnswerPasswords({"x1", "pw12", "Pw1"});
    // Cancel answers the refusal question, so the selection is not opened again.
    messages_.answers = {mrCancel};
    Choose();
    EXPECT_EQ(prompts_, (std::vector<std::string>{"パスワードを入力して下さい。", "正しいパスワードを入力して下さい。",
                                                  "正しいパスワードを入力して下さい。"}));
    EXPECT_EQ(captions_.front(), "パスワードの確認");
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"このデータに設定されている「パスワード」と一致しませんでした。" + Question});
    EXPECT_EQ(form_->listDataInfo->rowCount(), 0);
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());

    // Chosen again: the second entry is right.
    messages_.shown.clear();
    prompts_.clear();
    // The first entry is wrong and the second is right: two prompts, no message, and the data
    // opens with its four rows.
    AnswerPasswords({"x1", "Pw12"});
    Choose();
    EXPECT_EQ(prompts_.size(), 2u);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(form_->listDataInfo->rowCount(), 4);
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());
}

TEST_F(WizardDataChecksTest, OperatorWithoutHisUsualFacilityIsRefused)
{
    Restrict();
    Start({});
    Next();
    // OK opens the selection again: the same data is refused again, and
    // Cancel ends the choice.
    Selection.runs = 0;
    messages_.answers = {mrOk, mrCancel};
    Choose();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"このデータを扱う権限がありません。" + Question,
                                                 "このデータを扱う権限がありません。" + Question}));
    EXPECT_EQ(Selection.runs, 2);
    EXPECT_EQ(form_->listDataInfo->rowCount(), 0);
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
}

TEST_F(WizardDataChecksTest, OperatorMissingOneFacilityIsRefused)
{
    Restrict();
    // Operator 100000020 gets facility 01 as his usual one and a licence for 01 alone, so facility
    // 02 is unlicensed.
    Exec("UPDATE ACCDEF1 SET SITEN = 1");
    Exec("UPDATE OR INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('01', '本店') MATCHING (SCODE)");
    Exec("UPDATE OR INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('02', '支店') MATCHING (SCODE)");
    Exec("INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (100000020, '01')");
    Exec("INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (100000020, '01')");
    Start({});
    // The facility rows were written for this code, so the test stops if the logon gave another
    // one.
    ASSERT_EQ(SystemDef.OPCODE, 100000020);
    Next();
    messages_.answers = {mrCancel};
    Choose();
    EXPECT_EQ(Texts(),
              std::vector<std::string>{
                  "このデータを扱う権限が不足しています。（支店毎の処理権限をすべて有していない）" + Question});
    EXPECT_EQ(form_->listDataInfo->rowCount(), 0);

    // Licensed for both: the data opens.
    Exec("INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (100000020, '02')");
    messages_.shown.clear();
    Choose();
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(form_->listDataInfo->rowCount(), 4);
}

}  // namespace
