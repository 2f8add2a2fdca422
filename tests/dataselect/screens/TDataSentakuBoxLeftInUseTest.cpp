// Two stand-alone workstations that register one data folder, with the
// same operator logged on at both: the data that one of them has open is
// refused to the other (the status box names its holder, the state stays
// "in use" and nothing is pasted onto it), while the mark a workstation
// left behind itself is still taken back there without the box.
//
// Two installations on one computer (two homes, each with its own Firebird
// root, one computer name and one operator code) share a data folder too:
// the data one of them has open is refused to every step of the other,
// whose engine would not know of the first's, while the mark of a program
// that was killed is still taken back.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"

#include "dataselect/DataListAccess.h"
#include "dataselect/ShareDataInfo.h"
#include "dataselect/screens/TDataSyosaiInfoBox.h"
#include "foundation/data/DataModuleChecks.h"
#include "platform/PeerProcess.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/DieAtWrite.h"
#include "support/ScopedEnv.h"
#include "support/SystemDbStatements.h"

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

using dstest::Aoba;
using dstest::Hikari;

class DataSentakuLeftInUseTest : public dstest::MaintenanceScreenTest {
protected:
    void SetUp() override
    {
        MaintenanceScreenTest::SetUp();
        DataRow(1, Aoba);
        DataRow(2, Hikari);
    }
    void TearDown() override
    {
        MaintenanceScreenTest::TearDown();
        // The services installed on this test's data module go with it.
        SetDataModuleChecks(savedChecks_);
        SetShareDataInfoFactory(savedFactory_);
    }
    // The program of that workstation runs from here on.
    void Become(const char* computer)
    {
        form_.reset();
        computer_.reset();
        computer_.emplace("LEDRIX_COMPUTERNAME", computer);
    }
    // Workstation A opens the row's data as the program does, marking it.
    // Its open lives in A's own process: here the attachment goes, the
    // mark stays as A's program keeps it.
    void OpenedOnA(int rec)
    {
        Become("WS-A");
        InstallDataModuleServices(*DM);
        ASSERT_TRUE(DM->fnAccDatConnected("", Folder(rec), true));
        DM->IBDatabaseDAT.Detach();
        ASSERT_EQ(2, StatusOf(Folder(rec)));
        ASSERT_EQ("WS-A", Mark(rec, "COMPUTERNAME"));
    }
    std::string Mark(int rec, const char* key) const
    {
        return IniFile(Folder(rec) + "/qhacc.ini").ReadString("DATASTS", key, "");
    }
    // F12 on the row chooses it without a box, the mark taken back.
    void ExpectChosenAndTakenBack(int rec)
    {
        OpenMaintenance();
        EXPECT_EQ(1, Choose(rec));
        EXPECT_TRUE(seen.caption.isEmpty()) << seen.caption.toStdString();
        for (const TUserMessage& shown : presenter.shown)
            ADD_FAILURE() << shown.Text;
        EXPECT_EQ(Folder(rec), SystemDef.DataDir);
        EXPECT_EQ(1, StatusOf(Folder(rec)));
        EXPECT_EQ("", Mark(rec, "COMPUTERNAME"));
    }
    void ExpectRefusedInUse(int rec)
    {
        EXPECT_EQ(QStringLiteral("選択データの状態"), seen.caption);
        EXPECT_TRUE(seen.text.contains(QStringLiteral("使用中"))) << seen.text.toStdString();
        EXPECT_EQ(2, StatusOf(Folder(rec)));
        EXPECT_EQ(std::to_string(SystemDef.OPCODE), Mark(rec, "OPCODE"));
        EXPECT_EQ("WS-A", Mark(rec, "COMPUTERNAME"));
        EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(rec)));
    }

    std::optional<ScopedEnv> computer_;
    IDataModuleChecks* const savedChecks_ = DataModuleChecks();
    TShareDataInfoFactory savedFactory_ = SetShareDataInfoFactory({});
};

TEST_F(DataSentakuLeftInUseTest, DataOpenOnAnotherWorkstationIsRefusedToTheSameOperator)
{
    ASSERT_NO_FATAL_FAILURE(OpenedOnA(1));

    Become("WS-B");
    OpenMaintenance();
    dstest::AnswerBox(true, seen);
    EXPECT_EQ(0, Choose(1));
    ExpectRefusedInUse(1);

    // A paste onto it is refused before the target is touched.
    seen = {};
    Press(2, Qt::Key_F2);
    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F2);
    ExpectRefusedInUse(1);
    EXPECT_EQ(1, StatusOf(Folder(2)));
}

TEST_F(DataSentakuLeftInUseTest, AMarkAWorkstationLeftItselfIsTakenBackThere)
{
    ASSERT_NO_FATAL_FAILURE(OpenedOnA(1));
    ExpectChosenAndTakenBack(1);
}

using testing_support::PeerProcess;

// The other installation's program and its answers: the peer starts an
// engine of its own (its Firebird root laid out first), which a busy
// machine may take a while over. That root, a copy of the engine's modules
// as every installation has, is what makes these tests take some seconds
// each: without it the two programs would share one engine's locks and
// the fault would not show.
constexpr std::chrono::seconds PeerAnswerWithin{60};

class DataSentakuTwoHomesTest : public DataSentakuLeftInUseTest {
protected:
    void SetUp() override
    {
        DataSentakuLeftInUseTest::SetUp();
        // Both homes are on one computer.
        computer_.emplace("LEDRIX_COMPUTERNAME", "vm");
    }
    // The other home's program opens the row's data and keeps it open;
    // marked in use, or unmarked as its steps other than the choice open
    // data.
    void OpenedInTheOtherHome(int rec, bool marked = true) { OpenedInTheOtherHome(Folder(rec), marked); }
    void OpenedInTheOtherHome(const std::string& folder, bool marked = true)
    {
        const ScopedEnv user("ISC_USER", dbtest::User);
        const ScopedEnv password("ISC_PASSWORD", dbtest::Password);
        std::vector<std::string> args{(folder_ / "other-home").string(), folder, std::to_string(SystemDef.OPCODE)};
        if (!marked)
            args.push_back("unmarked");
        other_ = std::make_unique<PeerProcess>(LEDRIX_DATA_OPEN_PEER, args);
        ASSERT_EQ("open", other_->ReadLine(PeerAnswerWithin));
        if (!marked)
            return;
        const IniFile mark(folder + "/qhacc.ini");
        ASSERT_EQ(2, StatusOf(folder));
        ASSERT_EQ("vm", mark.ReadString("DATASTS", "COMPUTERNAME", ""));
        ASSERT_EQ(std::to_string(SystemDef.OPCODE), mark.ReadString("DATASTS", "OPCODE", ""));
    }
    // F5 on the row, the other home opening the folder's data while the
    // consent stands open (the box answered once that program has it);
    // the file as that program holds it then.
    std::string DeleteWhileTheOtherHomeOpens(int rec, const std::string& folder)
    {
        std::string held;
        WhenModalShows([this, folder, &held](QWidget* window) {
            auto* box = qobject_cast<TMessageBox*>(window);
            ASSERT_NE(nullptr, box);
            ASSERT_EQ(QStringLiteral("データの削除"), box->windowTitle());
            ASSERT_NO_FATAL_FAILURE(OpenedInTheOtherHome(folder));
            held = FileAsHeld(folder);
            dstest::AnswerBox(true, seen);
            box->cboxAgree->setChecked(true);
            box->btnOK->Click();
        });
        Press(rec, Qt::Key_F5);
        return held;
    }
    static std::string FileAsHeld(const std::string& folder) { return dstest::FileAsHeld(folder); }
    void ExpectStepRefused(const char* step, int status = 2)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(QStringLiteral("選択データの状態"), seen.caption);
        EXPECT_TRUE(seen.text.contains(QStringLiteral("使用中"))) << seen.text.toStdString();
        EXPECT_EQ(status, StatusOf(Folder(1)));
        if (status == 2) {
            EXPECT_EQ("vm", Mark(1, "COMPUTERNAME"));
        }
        seen = {};
    }

    // Agrees to the step's question box (its agree box ticked), the other
    // home opening the row's data while the box stands open: the step has
    // asked and not yet acted. Its caption goes to consent, the other
    // program's file as it holds it to held; the box the step shows next is
    // read into `seen`.
    void AgreeWhileTheOtherHomeOpens(int rec, QString& consent, std::string& held)
    {
        WhenModalShows([this, rec, &consent, &held](QWidget* window) {
            auto* box = qobject_cast<TMessageBox*>(window);
            ASSERT_NE(nullptr, box);
            consent = box->windowTitle();
            ASSERT_NO_FATAL_FAILURE(OpenedInTheOtherHome(rec));
            held = FileAsHeld(Folder(rec));
            dstest::AnswerBox(true, seen);
            if (box->cboxAgree->isVisible())
                box->cboxAgree->setChecked(true);
            box->btnOK->Click();
        });
    }
    // What the other program has of the row's data after a refused step:
    // its file as it opened it, its mark, and it still reads it.
    void ExpectTheOtherHomeKeepsItsData(const char* step, const std::string& held)
    {
        SCOPED_TRACE(step);
        ASSERT_NE("gone", held);
        EXPECT_TRUE(held == FileAsHeld(Folder(1))) << "the data file the other program holds was replaced";
        EXPECT_FALSE(std::filesystem::exists(Folder(1) + "/qhacc.rs_"));
        // Nothing of a step's own stands beside the data or in its folder.
        for (const std::string& folder : {std::filesystem::path(Folder(1)).parent_path().string(), Folder(1)})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                EXPECT_NE(0u, entry.path().filename().string().rfind(".qhz", 0)) << entry.path();
        ASSERT_TRUE(other_->WriteLine("read"));
        EXPECT_EQ(std::string("read ") + Aoba, other_->ReadLine(PeerAnswerWithin));
    }

    // The other home's program tries to open the folder's data as the
    // wizard does, at a step's named point: its answer, "refused", or
    // "open" where it got the data (which it then keeps open). The login
    // it uses is set before the step.
    std::string TheOtherHomeTries(const std::string& folder)
    {
        other_ = std::make_unique<PeerProcess>(
            LEDRIX_DATA_OPEN_PEER,
            std::vector<std::string>{(folder_ / "other-home").string(), folder, std::to_string(SystemDef.OPCODE)});
        return other_->ReadLine(PeerAnswerWithin).value_or("<no answer>");
    }
    // Merged data in the row's folder with one distributed child, "001".
    void MergedData(int rec, const std::string& company, const std::string& child)
    {
        DataRow(rec, company, 1);
        dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC=" + std::to_string(rec));
        IniFile(Folder(rec) + "/qhacc.ini").WriteInteger("DATAINFO", "GASSANKBN", 1);
        const std::string folder = ChildOf(rec);
        dstest::DataSentakuWorld::PutCompanyData(folder, {child, "C1", 1, 3, 10});
        IniFile(folder + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
        dbtest::ExecOnSystemDb(
            "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) "
            "VALUES(" +
            std::to_string(rec) + ",1,10000,'" + child + "','" + child + "','" + folder + "',0,10)");
    }
    std::string ChildOf(int rec) const { return Folder(rec) + "/001"; }
    std::string ChildStatus(int rec) const
    {
        return dbtest::SingleFromSystemDb("SELECT DATA_STATUS FROM CHILD_DATALIST WHERE REC=" + std::to_string(rec) +
                                          " AND ROWNO=1");
    }
    // Agrees to the step's question box; the box the step shows next is
    // read into `seen`.
    void Agree()
    {
        WhenModalShows([this](QWidget* window) {
            auto* box = qobject_cast<TMessageBox*>(window);
            ASSERT_NE(nullptr, box);
            dstest::AnswerBox(true, seen);
            if (box->cboxAgree->isVisible())
                box->cboxAgree->setChecked(true);
            box->btnOK->Click();
        });
    }
    // The other program still has the child's data as it opened it.
    void ExpectTheOtherHomeKeepsTheChild(const std::string& child, const std::string& held, const std::string& company)
    {
        EXPECT_TRUE(held == FileAsHeld(child)) << "the data file the other program holds was replaced";
        ASSERT_TRUE(other_->WriteLine("read"));
        EXPECT_EQ("read " + company, other_->ReadLine(PeerAnswerWithin));
    }
    // The rebuild of the row's data from its details dialog.
    void Rebuild(int rec)
    {
        WhenModalShows([](QWidget* window) {
            auto* box = qobject_cast<TDataSyosaiInfoBox*>(window);
            ASSERT_NE(nullptr, box);
            ASSERT_TRUE(box->CanRebuild());
            box->F7->Click();
            box->btnCancel->Click();
        });
        form_->PerfectGrid1->MoveCursor(RowOf(rec), TDataSentakuBox::colName);
        form_->PerfectGrid1->setFocus();
        form_->btnDataInfo->Click();
    }

    std::unique_ptr<PeerProcess> other_;
};

// A named point of a step over the row's data, where the other home tries
// it.
struct TStepPoint {
    const char* point;
    std::function<void(const std::string& folder)> set;
};

TEST_F(DataSentakuTwoHomesTest, DataTheOtherHomeHasOpenIsRefusedToEveryStepAndItsFileStays)
{
    ASSERT_NO_FATAL_FAILURE(OpenedInTheOtherHome(1));
    const std::string held = FileAsHeld(Folder(1));
    OpenMaintenance();
    // A backup of the other row's data, to restore from.
    AnswerLocation(Carry());
    Press(2, Qt::Key_F6);
    ASSERT_TRUE(std::filesystem::exists(Carry() + "/qhacc.fbk"));
    presenter.shown.clear();

    dstest::AnswerBox(true, seen);
    EXPECT_EQ(0, Choose(1));
    ExpectStepRefused("F12");

    Press(2, Qt::Key_F2);
    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F2);
    ExpectStepRefused("paste");

    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F5);
    ExpectStepRefused("delete");

    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F7);
    ExpectStepRefused("restore");
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;

    // The open itself, before this program's engine attaches the file.
    EXPECT_FALSE(DM->fnAccDatConnected("", Folder(1), true));
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("ユーザーデータベースの接続処理に失敗しました。\rこのデータは他のオペレータが使用中です。",
              presenter.shown[0].Text);
    EXPECT_EQ(2, StatusOf(Folder(1)));

    // The other program's file is the one it opened, as it left it, and it
    // still reads it.
    EXPECT_TRUE(held == FileAsHeld(Folder(1)));
    ASSERT_TRUE(other_->WriteLine("read"));
    EXPECT_EQ(std::string("read ") + Aoba, other_->ReadLine(PeerAnswerWithin));
}

// The other home opens the data while this one's delete asks for consent:
// the delete, which takes the data's lock when it acts, cannot and refuses
// with the status box. The same where the other home opens a child of
// merged data: neither the child nor the data it is merged under goes.
TEST_F(DataSentakuTwoHomesTest, DataOpenedThereWhileTheDeletesConsentStandsStays)
{
    OpenMaintenance();
    const std::string held = DeleteWhileTheOtherHomeOpens(1, Folder(1));
    ASSERT_FALSE(held.empty());
    ExpectStepRefused("delete");
    EXPECT_TRUE(held == FileAsHeld(Folder(1))) << "the file the other program has open was removed or replaced";
    ASSERT_TRUE(other_->WriteLine("read"));
    EXPECT_EQ(std::string("read ") + Aoba, other_->ReadLine(PeerAnswerWithin));
    other_.reset();
    // Read here only once the other program has let the data go: an attach
    // of this process would be refused while it holds it.
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(1)));

    constexpr int Merged = 3;
    DataRow(Merged, "合算本社", 1);
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC=" + std::to_string(Merged));
    const std::string child = Folder(Merged) + "/001";
    dstest::DataSentakuWorld::PutCompanyData(child, {"事業所001", "C001", 1, 3, 10});
    IniFile(child + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
    dbtest::ExecOnSystemDb(
        "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) VALUES(" +
        std::to_string(Merged) + ",1,10000,'事業所001','事業所001','" + child + "',0,10)");
    OpenMaintenance();
    seen = {};
    const std::string parent = FileAsHeld(Folder(Merged));
    const std::string childHeld = DeleteWhileTheOtherHomeOpens(Merged, child);
    ASSERT_FALSE(childHeld.empty());
    EXPECT_EQ(QStringLiteral("選択データの状態"), seen.caption);
    EXPECT_TRUE(seen.lines.contains(QString::fromStdString(child))) << seen.lines.toStdString();
    EXPECT_TRUE(childHeld == FileAsHeld(child));
    EXPECT_TRUE(parent == FileAsHeld(Folder(Merged)));
    EXPECT_EQ(2, StatusOf(child));
    EXPECT_EQ(1, StatusOf(Folder(Merged)));
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
}

// Data opened there without the mark: the information file says it is
// free, the lock says otherwise.
TEST_F(DataSentakuTwoHomesTest, DataTheOtherHomeHasOpenUnmarkedIsInUseAllTheSame)
{
    ASSERT_NO_FATAL_FAILURE(OpenedInTheOtherHome(1, false));
    ASSERT_EQ(1, StatusOf(Folder(1)));
    const std::string held = FileAsHeld(Folder(1));
    OpenMaintenance();

    dstest::AnswerBox(true, seen);
    EXPECT_EQ(0, Choose(1));
    ExpectStepRefused("F12", 1);

    Press(2, Qt::Key_F2);
    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F2);
    ExpectStepRefused("paste", 1);

    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F5);
    ExpectStepRefused("delete", 1);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    EXPECT_TRUE(held == FileAsHeld(Folder(1)));
}

// The other home opens the data while the step's question stands open: the
// step asked before, found the data free, and acts only after the answer.
// It holds the data from then on, or refuses with nothing changed.
TEST_F(DataSentakuTwoHomesTest, APasteOntoDataTheOtherHomeOpensDuringTheConsentIsRefusedAndBothSidesStay)
{
    OpenMaintenance();
    Press(2, Qt::Key_F2);
    QString consent;
    std::string held;
    AgreeWhileTheOtherHomeOpens(1, consent, held);
    Press(1, Qt::Key_F2);
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), consent);
    ExpectStepRefused("paste");
    ExpectTheOtherHomeKeepsItsData("paste", held);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    // The source is free again and the copy mode over.
    EXPECT_EQ(1, StatusOf(Folder(2)));
    EXPECT_EQ(Hikari, dstest::CompanyOf(Folder(2)));
    EXPECT_EQ(QStringLiteral("F2:コピー"), form_->F2->CaptionA().Caption);
}

TEST_F(DataSentakuTwoHomesTest, ARestoreOverDataTheOtherHomeOpensDuringTheConsentIsRefusedWithNothingChanged)
{
    OpenMaintenance();
    AnswerLocation(Carry());
    Press(2, Qt::Key_F6);
    ASSERT_TRUE(std::filesystem::exists(Carry() + "/qhacc.fbk"));
    presenter.shown.clear();

    AnswerLocation(Carry());
    QString consent;
    std::string held;
    AgreeWhileTheOtherHomeOpens(1, consent, held);
    Press(1, Qt::Key_F7);
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), consent);
    ExpectStepRefused("restore");
    ExpectTheOtherHomeKeepsItsData("restore", held);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
}

TEST_F(DataSentakuTwoHomesTest, ACarryInOverDataTheOtherHomeOpensDuringTheConsentIsRefusedWithNothingChanged)
{
    SaveToCarry(2);
    presenter.shown.clear();
    Open("Restore", Carry());
    QString consent;
    std::string held;
    AgreeWhileTheOtherHomeOpens(1, consent, held);
    EXPECT_EQ(0, Choose(1));
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), consent);
    ExpectStepRefused("carry-in");
    ExpectTheOtherHomeKeepsItsData("carry-in", held);
    EXPECT_EQ("", form_->ChosenPath());
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
}

// The details dialog's roads over data the other home has open: each
// refused with the box naming the real holder, the holder's file and mark
// as they were.
TEST_F(DataSentakuTwoHomesTest, TheDetailsDialogsRebuildAndRecoveryLeaveDataTheOtherHomeHolds)
{
    const struct {
        const char* road;
        std::function<void(TDataSyosaiInfoBox&)> act;
    } roads[] = {
        {"F7:再構築",
         [](TDataSyosaiInfoBox& box) {
             ASSERT_TRUE(box.CanRebuild());
             box.F7->Click();
             box.btnCancel->Click();
         }},
        {"データの状態を回復する",
         [](TDataSyosaiInfoBox& box) {
             ASSERT_TRUE(box.CanClearStatus());
             box.cboxStatusClear->setChecked(true);
             box.btnOK->Click();
         }},
    };
    ASSERT_NO_FATAL_FAILURE(OpenedInTheOtherHome(1));
    OpenMaintenance();
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        // Taken afresh: the other program's own reads write its file.
        const std::string held = FileAsHeld(Folder(1));
        WhenModalShows([this, &road](QWidget* window) {
            auto* box = qobject_cast<TDataSyosaiInfoBox*>(window);
            ASSERT_NE(nullptr, box);
            dstest::AnswerBox(true, seen);
            road.act(*box);
        });
        form_->PerfectGrid1->MoveCursor(RowOf(1), TDataSentakuBox::colName);
        form_->PerfectGrid1->setFocus();
        form_->btnDataInfo->Click();
        EXPECT_TRUE(seen.lines.contains(QStringLiteral("山田"))) << seen.lines.toStdString();
        ExpectStepRefused(road.road);
        ExpectTheOtherHomeKeepsItsData(road.road, held);
        // Only the rebuild's own question was asked.
        for (const TUserMessage& shown : presenter.shown)
            if (shown.Text.rfind("データの再構築を行いますか？", 0) != 0)
                ADD_FAILURE() << shown.Text;
        presenter.shown.clear();
    }
}

// The other home tries the data at each named point of a rebuild: the copy
// set aside, the engine's backup in place, the engine writing the new data
// file in the data's place, the new file written before the copy goes.
// Refused each time, it never reaches the data, and the rebuild goes
// through with the books as they were.
TEST_F(DataSentakuTwoHomesTest, TheOtherHomeIsRefusedAtEveryPointOfARebuildAndTheRebuildStands)
{
    const TStepPoint points[] = {
        {"the copy set aside", [](const std::string& data) { steptest::DieWhenRenamedTo(data + "/qhacc.fd_"); }},
        {"the engine's backup in place",
         [](const std::string&) { steptest::DieWhenRenamedTo(SystemDef.TempDir + "/qhacc.fb_"); }},
        {"the engine writing the new data file",
         [](const std::string& data) { steptest::DieWhenRewritten(data + "/qhacc.fdb", data + "/qhacc.fd_"); }},
        {"the new data file written, before the copy goes",
         [](const std::string&) { steptest::DieWhenJournalSays(SystemDef.TempDir, "qhzaside-", "done"); }},
    };
    const ScopedEnv user("ISC_USER", dbtest::User);
    const ScopedEnv password("ISC_PASSWORD", dbtest::Password);
    OpenMaintenance();
    for (const TStepPoint& point : points) {
        SCOPED_TRACE(point.point);
        std::string answer = "<the point was not reached>";
        steptest::ActInsteadOfDying([this, &answer] { answer = TheOtherHomeTries(Folder(1)); });
        point.set(Folder(1));
        Rebuild(1);
        EXPECT_EQ("refused", answer);
        other_.reset();
        ASSERT_FALSE(presenter.shown.empty());
        EXPECT_EQ("データの再構築は適正に行われました。", presenter.shown.back().Text);
        EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(1)));
        EXPECT_EQ(1, StatusOf(Folder(1)));
        EXPECT_FALSE(std::filesystem::exists(Folder(1) + "/qhacc.fd_"));
        presenter.shown.clear();
    }
}

// The same once the engine has written the restored data file in the data's
// place, before the restore's copy goes: refused, and the restore stands.
TEST_F(DataSentakuTwoHomesTest, TheOtherHomeIsRefusedOnceARestoreWroteTheDataAndTheRestoreStands)
{
    const ScopedEnv user("ISC_USER", dbtest::User);
    const ScopedEnv password("ISC_PASSWORD", dbtest::Password);
    OpenMaintenance();
    AnswerLocation(Carry());
    Press(2, Qt::Key_F6);
    ASSERT_TRUE(std::filesystem::exists(Carry() + "/qhacc.fbk"));
    presenter.shown.clear();
    std::string answer = "<the point was not reached>";
    steptest::ActInsteadOfDying([this, &answer] { answer = TheOtherHomeTries(Folder(1)); });
    steptest::DieWhenJournalSays(SystemDef.TempDir, "qhzaside-", "done");
    AnswerLocation(Carry());
    // The consent to the differences; no box follows a restore that went
    // through.
    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F7);
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), seen.caption);
    EXPECT_EQ("refused", answer);
    other_.reset();
    EXPECT_EQ(Hikari, dstest::CompanyOf(Folder(1)));
    EXPECT_EQ(1, StatusOf(Folder(1)));
    EXPECT_FALSE(std::filesystem::exists(Folder(1) + "/qhacc.rs_"));
}

// Merged data pasted onto merged data whose child the other home has open:
// the paste would replace that child's files. The whole paste is refused
// before anything moves, the box naming the holder; the child, its own
// files and the other program's reading stay.
TEST_F(DataSentakuTwoHomesTest, APasteOntoMergedDataWhoseChildTheOtherHomeHasOpenIsRefusedWithNothingMoved)
{
    MergedData(3, "青葉合算", "青葉本店");
    MergedData(4, "光合算", "光本店");
    std::ofstream(ChildOf(4) + "/支店メモ.txt") << "the office's memo";
    ASSERT_NO_FATAL_FAILURE(OpenedInTheOtherHome(ChildOf(4)));
    const std::string held = FileAsHeld(ChildOf(4));
    OpenMaintenance();
    Press(3, Qt::Key_F2);
    Agree();
    Press(4, Qt::Key_F2);
    EXPECT_EQ(QStringLiteral("選択データの状態"), seen.caption);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("使用中"))) << seen.text.toStdString();
    EXPECT_TRUE(seen.lines.contains(QString::fromStdString(ChildOf(4)))) << seen.lines.toStdString();
    ExpectTheOtherHomeKeepsTheChild(ChildOf(4), held, "光本店");
    EXPECT_EQ("光合算", dstest::CompanyOf(Folder(4)));
    EXPECT_TRUE(std::filesystem::exists(ChildOf(4) + "/支店メモ.txt"));
    EXPECT_EQ(2, StatusOf(ChildOf(4)));
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
}

// The list read again while a merged data's child is open in the other
// home: the child cannot be read here, which is no damage. Its row keeps
// its name and is never marked damaged, so no step is sent to restore an
// old backup over sound books.
TEST_F(DataSentakuTwoHomesTest, AChildTheOtherHomeHasOpenIsNeverCalledDamaged)
{
    MergedData(3, "青葉合算", "青葉本店");
    ASSERT_NO_FATAL_FAILURE(OpenedInTheOtherHome(ChildOf(3)));
    OpenMaintenance();
    form_->DataListRefresh(-1);
    EXPECT_NE("1", ChildStatus(3));
    EXPECT_EQ("青葉本店", dbtest::SingleFromSystemDb("SELECT ENTTEXT FROM CHILD_DATALIST WHERE REC=3 AND ROWNO=1"));
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
}

TEST_F(DataSentakuTwoHomesTest, TheMarkOfAProgramKilledInTheOtherHomeIsTakenBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenedInTheOtherHome(1));
    // Killed, no code of its own runs: its mark stays, its lock goes.
    other_->Signal(SIGKILL);
    other_->Wait();
    other_.reset();
    ASSERT_EQ(2, StatusOf(Folder(1)));
    ExpectChosenAndTakenBack(1);
}

}  // namespace
