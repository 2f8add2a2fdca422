// Shared data on the data-selection screen, between two installations of
// the program (two data roots, two system databases, two operators, two
// computer names) and one share drive: taking a data set out, the other
// operator refused while it is out, storing it back, the automatic steps,
// unassigning, the details dialog and the keys that act on all this.

#include "dataselect/screens/TDataSentakuBox.h"

#include "dataselect/DataListAccess.h"
#include "dataselect/ShareDataInfo.h"
#include "foundation/data/DataModuleChecks.h"

#include "controls/dialogs/TMessageBox.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/TDataSyosaiInfoBox.h"
#include "dataselect/screens/TFileOperationBox.h"
#include "dataselect/screens/TServerSentakuBox.h"
#include "foundation/files/BackupTrailer.h"
#include "foundation/program/SystemDef.h"
#include "platform/IniFile.h"
#include "platform/PeerProcess.h"
#include "platform/Registry.h"
#include "DataSetProbes.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SystemDbStatements.h"
#include "support/ScopedEnv.h"
#include "support/PrivateMountsRun.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "foundation/hooks/HostHooks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

using dstest::DataSentakuWorld;
using Col = TDataSentakuBox::Column;

constexpr const char* Aoba = "株式会社青葉商事";
constexpr const char* Area = "Z:/ledrixzaimu/sv0001";

// One computer with the program: its data root and system database, its
// operator and its computer name.
struct Installation {
    std::string Name;
    fs::path Folder;
    std::int32_t Operator;
    std::string OperatorName;
};

class SharedDataTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        registry_.emplace("LEDRIX_REGISTRY_DIR", (folder_ / "registry").string().c_str());
        fs::create_directories(folder_ / "registry");
        Registry reg(RootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Network\\Z", true));
        reg.WriteString("RemotePath", (folder_ / "share").string());
        areaFolder_ = folder_ / "share" / "ledrixzaimu" / "sv0001";
        DataSentakuWorld::PutCompanyData(areaFolder_.string(), {Aoba, "A01", 1, 3});
        IniFile ini((areaFolder_ / "qhacc.ini").string());
        ini.WriteInteger("DATASTS", "STATUS", 1);
        ini.WriteInteger("DATASTS", "SHARE_STATUS", 1);
        ini.WriteString("DATAINFO", "SHOUGOU", Aoba);
        ini.WriteString("DATAINFO", "DATALISTNAME", Aoba);
        ini.WriteString("DATAINFO", "CODE", "A01");
        ini.WriteInteger("DATAINFO", "NENDO", 3);
        ini.WriteString("DATAINFO", "KISHU", "2024/04/01");
        ini.WriteString("DATAINFO", "KIMATU", "2025/03/31");

        // The world restores the globals at the end; each installation has
        // its own folder below the test's.
        world_ = std::make_unique<DataSentakuWorld>(folder_ / "pcA");
        pcA_ = {"PC-A", folder_ / "pcA", SystemDef.OPCODE, "経理 花子"};
        pcB_ = {"PC-B", folder_ / "pcB", dstest::Group * 10000 + 2, "佐藤 一郎"};
        Become(pcA_);
        SharedRow(7);
        Become(pcB_);
        SharedRow(3);
        Become(pcA_);
    }
    void TearDown() override
    {
        form_.reset();
        // The services installed on this test's data modules go with them.
        SetDataModuleChecks(savedChecks_);
        SetShareDataInfoFactory(savedFactory_);
        computer_.reset();
        world_.reset();
        registry_.reset();
    }

    // The program of that computer starts: its system database, operator
    // and data root.
    void Become(const Installation& pc)
    {
        form_.reset();
        DM.reset();
        computer_.reset();
        computer_.emplace("LEDRIX_COMPUTERNAME", pc.Name.c_str());
        SystemDef.SYSDIR = (pc.Folder / "sys").string();
        SystemDef.HomeDir = (pc.Folder / "home").string();
        SystemDef.TempDir = (pc.Folder / "home" / "temp").string();
        fs::create_directories(SystemDef.TempDir);
        const fs::path system = pc.Folder / "sys" / "qhaccdef.fdb";
        if (!fs::exists(system))
            dbtest::CopyMasterFile(dbtest::SystemMasterFile(), system);
        SystemDef.OPCODE = pc.Operator;
        SystemDef.OPNAME = pc.OperatorName;
        DM = std::make_unique<TDM>();
        InstallDataModuleServices(*DM);
        ASSERT_TRUE(DM->fnAccDefConnected("", true));
        ASSERT_TRUE(fnGetSysDef());
        SystemDef.AutoShareData = 0;
    }
    // The data-list row rec of this computer names the share area.
    void SharedRow(int rec)
    {
        db::Transaction tr(DM->IBDatabaseDEF);
        tr.Start();
        db::Query q(DM->IBDatabaseDEF, tr,
                    "INSERT INTO DATALIST(REC,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,"
                    "KISHU,KIMATU,KYOYULOCK,GASSAN,DATACODE,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK) "
                    "VALUES(:REC,:GROUPID,:NAME,:NAME,:PAS,1,1,1,3,'2024/04/01','2025/03/31',0,0,'A01',15,0,0,"
                    "'15版',0)");
        q.ParamByName("REC").SetInteger(rec);
        q.ParamByName("GROUPID").SetInteger(dstest::Group);
        q.ParamByName("NAME").SetString(Aoba);
        q.ParamByName("PAS").SetString(Area);
        q.ExecSQL();
        tr.Commit();
    }
    std::string Local(const Installation& pc, int rec) const
    {
        char number[8];
        std::snprintf(number, sizeof number, "%.4d", rec);
        return (pc.Folder / "sys" / number).string();
    }
    TDataSentakuBox& Open()
    {
        form_ = std::make_unique<TDataSentakuBox>();
        form_->KeepOnClose = true;
        form_->SetParams({"SyoriType=0", "FormStyle=2"});
        form_->PrepareSyoriType(true);
        form_->show();
        form_->PerfectGrid1->setFocus();
        return *form_;
    }
    int RowOf(int rec) const
    {
        for (int r = 0; r < form_->PerfectGrid1->Rows(); ++r)
            if (form_->GetRowRecord(r) && form_->GetRowRecord(r)->REC == rec)
                return r;
        return -1;
    }
    void OnRow(int rec)
    {
        form_->PerfectGrid1->setFocus();
        form_->PerfectGrid1->MoveCursor(RowOf(rec), Col::colName);
        form_->UpdateFunctionKeys();
    }
    IniFile AreaIni() const { return IniFile((areaFolder_ / "qhacc.ini").string()); }

    RecordingMessagePresenter presenter;
    std::optional<ScopedEnv> registry_;
    std::optional<ScopedEnv> computer_;
    std::unique_ptr<DataSentakuWorld> world_;
    std::unique_ptr<TDataSentakuBox> form_;
    IDataModuleChecks* const savedChecks_ = DataModuleChecks();
    TShareDataInfoFactory savedFactory_ = SetShareDataInfoFactory({});
    Installation pcA_, pcB_;
    fs::path areaFolder_;
    dstest::SeenBox seen;
};

TEST_F(SharedDataTest, OneOperatorTakesAndStoresWhileTheOtherIsRefused)
{
    // A takes the data out with the button.
    Open();
    OnRow(7);
    ASSERT_TRUE(form_->btnKyoyuDataDown->isEnabled());
    form_->btnKyoyuDataDown->Click();
    ASSERT_TRUE(presenter.Shows("共有データの取得を行います。よろしいですか？"));
    EXPECT_EQ(dstest::CompanyOf(Local(pcA_, 7)), Aoba);
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 2);
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_OPCODE", 0), pcA_.Operator);
    EXPECT_EQ(form_->GetRowRecord(RowOf(7))->KYOYULOCK, 1);
    OnRow(7);
    EXPECT_FALSE(form_->btnKyoyuDataDown->isEnabled());
    EXPECT_TRUE(form_->btnKyoyuDataUp->isEnabled());
    dstest::RenameCompany(Local(pcA_, 7), "株式会社青葉商事（Ａの作業）");

    // B, on the other computer, gets a copy to look at, not the data.
    Become(pcB_);
    presenter.shown.clear();
    Open();
    OnRow(3);
    form_->btnKyoyuDataDown->Click();
    EXPECT_TRUE(presenter.Shows("共有データは現在使用されています。"));
    EXPECT_EQ(form_->GetRowRecord(RowOf(3))->KYOYULOCK, 0);
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_OPCODE", 0), pcA_.Operator);
    // B's copy stored over A's data would lose A's work: refused.
    dstest::RenameCompany(Local(pcB_, 3), "株式会社青葉商事（Ｂの作業）");
    presenter.shown.clear();
    EXPECT_EQ(form_->PutShareData(true), -1);
    EXPECT_TRUE(presenter.Shows("共有データは現在使用されています。"));
    EXPECT_EQ(dstest::CompanyOf(areaFolder_.string()), Aoba);

    // A stores the work back: the area has it and is free again.
    Become(pcA_);
    Open();
    OnRow(7);
    form_->btnKyoyuDataUp->Click();
    EXPECT_TRUE(presenter.Shows("共有データの保管を行います。よろしいですか？"));
    EXPECT_EQ(dstest::CompanyOf(areaFolder_.string()), "株式会社青葉商事（Ａの作業）");
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 1);
    EXPECT_EQ(form_->GetRowRecord(RowOf(7))->KYOYULOCK, 0);

    // Now B may take it.
    Become(pcB_);
    Open();
    OnRow(3);
    EXPECT_EQ(form_->GetShareData(true), 1);
    EXPECT_EQ(dstest::CompanyOf(Local(pcB_, 3)), "株式会社青葉商事（Ａの作業）");
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_OPCODE", 0), pcB_.Operator);
}

// Acts once, the moment the message holding text is shown (a question the
// step asks before it acts), then lets the test's presenter answer it.
class ActAtMessage final : public IMessagePresenter {
public:
    ActAtMessage(std::string text, std::function<void()> act)
        : text_(std::move(text)), act_(std::move(act)), previous_(MessagePresenter())
    {
        SetMessagePresenter(this);
    }
    ~ActAtMessage() override { SetMessagePresenter(previous_); }
    ActAtMessage(const ActAtMessage&) = delete;
    ActAtMessage& operator=(const ActAtMessage&) = delete;
    TModalResult Present(const TUserMessage& message) override
    {
        if (!acted_ && message.Text.find(text_) != std::string::npos) {
            acted_ = true;
            act_();
        }
        return previous_->Present(message);
    }
    bool Acted() const { return acted_; }

private:
    std::string text_;
    std::function<void()> act_;
    IMessagePresenter* previous_;
    bool acted_ = false;
};

// Another installation on this computer (its own home and engine, the same
// computer name and operator) opens this computer's copy of the shared data
// while the store's or the take's question stands: the step, which holds
// the copy from the answer on, is refused with the status box; the copy
// stays as that program has it and the area as it was.
TEST_F(SharedDataTest, AStoreOrATakeOverTheCopyAnotherInstallationOpensDuringItsQuestionIsRefused)
{
    Open();
    OnRow(7);
    ASSERT_EQ(form_->GetShareData(true), 1);
    const std::string local = Local(pcA_, 7);
    std::unique_ptr<testing_support::PeerProcess> other;
    std::string held;
    const auto openThere = [&] {
        const ScopedEnv user("ISC_USER", dbtest::User);
        const ScopedEnv password("ISC_PASSWORD", dbtest::Password);
        other = std::make_unique<testing_support::PeerProcess>(
            LEDRIX_DATA_OPEN_PEER,
            std::vector<std::string>{(folder_ / "other-home").string(), local, std::to_string(pcA_.Operator)});
        ASSERT_EQ("open", other->ReadLine(std::chrono::seconds(60)));
        held = dstest::FileAsHeld(local);
    };
    const struct {
        const char* question;
        TxPlButton* TDataSentakuBox::*button;
        int areaState;  // the area's share state, as the refused step leaves it
    } roads[] = {
        {"共有データの保管を行います。", &TDataSentakuBox::btnKyoyuDataUp, 2},
        {"共有データの取得を行います。", &TDataSentakuBox::btnKyoyuDataDown, 1},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.question);
        {
            const ActAtMessage opening(road.question, openThere);
            seen = {};
            dstest::AnswerBox(true, seen);
            OnRow(7);
            ASSERT_TRUE((form_.get()->*road.button)->isEnabled());
            (form_.get()->*road.button)->Click();
            ASSERT_TRUE(opening.Acted());
        }
        ASSERT_TRUE(other);
        EXPECT_EQ(QStringLiteral("選択データの状態"), seen.caption);
        EXPECT_TRUE(held == dstest::FileAsHeld(local)) << "the copy the other program has open was replaced";
        EXPECT_EQ(2, IniFile(local + "/qhacc.ini").ReadInteger("DATASTS", "STATUS", -1));
        EXPECT_EQ(road.areaState, AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0));
        EXPECT_EQ(Aoba, dstest::CompanyOf(areaFolder_.string()));
        ASSERT_TRUE(other->WriteLine("read"));
        EXPECT_EQ(std::string("read ") + Aoba, other->ReadLine(std::chrono::seconds(60)));
        other.reset();
        // Let go, the data goes through the same step.
        IniFile(local + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
        OnRow(7);
        presenter.shown.clear();
        (form_.get()->*road.button)->Click();
        EXPECT_TRUE(presenter.Shows(road.question));
        EXPECT_EQ(3 - road.areaState, AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0));
    }
}

TEST_F(SharedDataTest, AutomaticSharingTakesAndStoresAroundTheUse)
{
    Open();
    OnRow(7);
    presenter.shown.clear();
    // Before a save: taken and stored again, silently.
    EXPECT_TRUE(form_->AutoShareData());
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(dstest::CompanyOf(Local(pcA_, 7)), Aoba);
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 1);

    // The automatic box: the setting follows it.
    form_->cboxKyoyuDataAuto->click();
    EXPECT_EQ(SystemDef.AutoShareData, 1);
    form_->cboxKyoyuDataAuto->click();
    EXPECT_EQ(SystemDef.AutoShareData, 0);
}

TEST_F(SharedDataTest, F6SavesSharedDataOnlyOnceItWasTakenAndStoredBack)
{
    SystemDef.IniDir = (folder_ / "ini").string();
    SystemDef.DocumentsDir = (folder_ / "documents").string();
    fs::create_directories(SystemDef.IniDir);
    const std::string saveTo = (folder_ / "saved").string();
    // An administrator, whom every data set is open to.
    SystemDef.JOBLEVEL = 9;
    Open();
    OnRow(7);
    presenter.shown.clear();
    WhenModalShows([&saveTo](QWidget* window) {
        auto* box = qobject_cast<TFileOperationBox*>(window);
        ASSERT_NE(nullptr, box);
        box->SelectHistoryFolder(saveTo);
        box->btnOK->Click();
    });
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    OnRow(7);
    QTest::keyClick(form_->PerfectGrid1, Qt::Key_F6);
    EXPECT_TRUE(presenter.shown.empty()) << presenter.shown.front().Text;
    TBackupTrailerValues trailer;
    ASSERT_TRUE(trailer.GetBackupFileInfo(saveTo + "/qhacc.fbk", false));
    EXPECT_EQ(Aoba, trailer.SHOUGOU);
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 1) << "stored back, free for the others";
}

TEST_F(SharedDataTest, DamagedMergedDataIsNeverStoredBack)
{
    // The area holds merged data with one child data set.
    AreaIni().WriteInteger("DATAINFO", "GASSANKBN", 1);
    DataSentakuWorld::PutCompanyData(areaFolder_.string(), {Aoba, "A01", 1, 3, 1});
    const fs::path child = areaFolder_ / "01";
    DataSentakuWorld::PutCompanyData(child.string(), {"青葉商事 本店", "A01", 1, 3, 10});
    IniFile(child.string() + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
    Open();
    OnRow(7);
    ASSERT_EQ(form_->GetShareData(true), 1);
    ASSERT_EQ(dstest::CompanyOf(Local(pcA_, 7) + "/01"), "青葉商事 本店");

    // The child turns out damaged here.
    {
        db::Transaction tr(DM->IBDatabaseDEF);
        tr.Start();
        db::Query q(DM->IBDatabaseDEF, tr, "UPDATE CHILD_DATALIST SET DATA_STATUS=1 WHERE REC=7");
        q.ExecSQL();
        tr.Commit();
    }
    dstest::RenameCompany(Local(pcA_, 7), "壊れた合算データ");
    Open();
    OnRow(7);
    presenter.shown.clear();
    // Automatically: nothing stored and nothing said.
    EXPECT_EQ(form_->PutShareData(true), 0);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(dstest::CompanyOf(areaFolder_.string()), Aoba);
    // By hand: told why.
    EXPECT_EQ(form_->PutShareData(false), 0);
    EXPECT_TRUE(presenter.Shows("合算・分散データに破損したデータが存在するため、共有データの保管を中止します。"));
    EXPECT_EQ(dstest::CompanyOf(areaFolder_.string()), Aoba);
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_OPCODE", 0), pcA_.Operator);
}

TEST_F(SharedDataTest, UnassignFreesTheAreaOnlyWhenTakenHere)
{
    // B holds the area; A's row was never taken: A's unassign leaves B's mark.
    Become(pcB_);
    Open();
    OnRow(3);
    ASSERT_EQ(form_->GetShareData(true), 1);
    Become(pcA_);
    Open();
    OnRow(7);
    ASSERT_EQ(form_->F4->CaptionA().Caption, QStringLiteral("F4:割当解除"));
    dstest::AnswerBox(true, seen);
    QTest::keyClick(form_->PerfectGrid1, Qt::Key_F4);
    EXPECT_EQ(seen.caption, QStringLiteral("共有データの割当解除"));
    EXPECT_TRUE(seen.lines.contains(QString::fromUtf8(Area)));
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_OPCODE", 0), pcB_.Operator);
    EXPECT_EQ(form_->GetRowRecord(RowOf(7))->NETDRIVE, 0);

    // B unassigns its taken row: its copy goes, the area is free.
    Become(pcB_);
    Open();
    OnRow(3);
    dstest::AnswerBox(true, seen);
    EXPECT_TRUE(form_->UnassignShareData());
    EXPECT_FALSE(fs::exists(Local(pcB_, 3)));
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 1);
}

// A free area of the share server taken here (a row "空き領域" holding no
// data yet) offers new data and its unassignment; F4 gives the area back.
TEST_F(SharedDataTest, F4GivesATakenFreeAreaBack)
{
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET ENTTEXT='空き領域',KYOYULOCK=1 WHERE REC=7");
    AreaIni().WriteInteger("DATASTS", "SHARE_STATUS", 2);
    AreaIni().WriteInteger("DATASTS", "SHARE_OPCODE", pcA_.Operator);
    fs::create_directories(Local(pcA_, 7));
    Open();
    OnRow(7);
    EXPECT_EQ(form_->F3->CaptionA().Caption, QStringLiteral("F3:新規作成"));
    ASSERT_EQ(form_->F4->CaptionA().Caption, QStringLiteral("F4:割当解除"));
    dstest::AnswerBox(true, seen);
    QTest::keyClick(form_->PerfectGrid1, Qt::Key_F4);
    EXPECT_EQ(seen.caption, QStringLiteral("共有データの割当解除"));
    EXPECT_FALSE(fs::exists(Local(pcA_, 7)));
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 1);
    EXPECT_EQ(dbtest::SingleFromSystemDb("SELECT NETDRIVE || '|' || KYOYULOCK || '|' || PASNAME FROM DATALIST "
                                         "WHERE REC=7"),
              "0|0|" + Local(pcA_, 7));
}

TEST_F(SharedDataTest, RefreshWritesTheTakenRowIntoTheServerCopy)
{
    Open();
    OnRow(7);
    ASSERT_EQ(form_->GetShareData(true), 1);
    AreaIni().WriteString("DATAINFO", "DATALISTNAME", "古い名前");
    form_->DataListRefresh(RowOf(7));
    EXPECT_EQ(AreaIni().ReadString("DATAINFO", "DATALISTNAME", ""), Aoba);
    db::Transaction tr(DM->IBDatabaseDEF);
    tr.Start();
    db::Query q(DM->IBDatabaseDEF, tr, "SELECT COUNT(*) FROM SERVERDATALIST WHERE PASNAME=:P");
    q.ParamByName("P").SetString(Area);
    q.Open();
    EXPECT_EQ(q.FieldByIndex(0).AsInteger(), 1);
    q.Close();
    tr.Commit();
}

TEST_F(SharedDataTest, BlankRowIsGivenAnAreaChosenOnTheSharedDataScreen)
{
    world_->AddRow({12, "", "", 0, 0, 0, 0, 1, false});
    Open();
    OnRow(12);
    ASSERT_TRUE(form_->btnKyoyuDataDown->isEnabled());
    bool hidden = false;
    WhenModalShows([&](QWidget* window) {
        auto* box = qobject_cast<TServerSentakuBox*>(window);
        ASSERT_NE(box, nullptr);
        hidden = !form_->isVisible();
        box->PerfectGrid1->setFocus();
        box->PerfectGrid1->MoveCursor(0, TServerSentakuBox::colName);
        QTest::keyClick(box->PerfectGrid1, Qt::Key_F12);
    });
    form_->btnKyoyuDataDown->Click();
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(form_->isVisible());
    const TDataListRec* rec = form_->GetRowRecord(RowOf(12));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->NETDRIVE, 1);
    EXPECT_EQ(rec->PASNAME, Area);
    EXPECT_EQ(rec->KYOYULOCK, 1);
    EXPECT_EQ(dstest::CompanyOf(Local(pcA_, 12)), Aoba);
}

// The data chosen last is a local data set, where 共有取得 is greyed: Esc
// on the shared-data screen must bring the form back on the blank row, so
// that Enter pressed to retry chooses nothing.
TEST_F(SharedDataTest, EscOnTheSharedDataScreenLeavesTheCursorOnTheBlankRow)
{
    world_->AddRow({5, "B05", "前回商事"});
    world_->AddRow({12, "", "", 0, 0, 0, 0, 1, false});
    SystemDef.DataDir = world_->Folder(5);
    Open();
    ASSERT_EQ(form_->PerfectGrid1->CurRow(), RowOf(5));
    TPerfectGrid* grid = form_->PerfectGrid1;
    for (int i = 0; i < grid->Rows() && grid->CurRow() != RowOf(12); ++i)
        QTest::keyClick(grid, RowOf(12) > grid->CurRow() ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(grid->CurRow(), RowOf(12));
    ASSERT_TRUE(form_->btnKyoyuDataDown->isEnabled());

    bool asked = false;
    WhenModalShows([&](QWidget* window) {
        asked = qobject_cast<TServerSentakuBox*>(window) != nullptr;
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
    });
    QTest::mouseClick(form_->btnKyoyuDataDown, Qt::LeftButton);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(grid->CurRow(), RowOf(12));
    EXPECT_TRUE(form_->btnKyoyuDataDown->isEnabled());
    EXPECT_EQ(form_->GetRowRecord(RowOf(12))->NETDRIVE, 0);
}

TEST_F(SharedDataTest, DetailsClearAStuckStateAndRenameTheData)
{
    // A local data set left "in use" by this operator.
    world_->AddRow({20, "L20", "ローカル商店"});
    const std::string local = world_->Folder(20);
    // The row's folder lives under the world's home; this installation's
    // data root is elsewhere, which does not matter to a local row.
    DataSentakuWorld::PutCompanyData(local, {"ローカル商店", "L20", 1, 3});
    IniFile ini(local + "/qhacc.ini");
    ini.WriteInteger("DATASTS", "STATUS", 2);
    ini.WriteInteger("DATASTS", "OPCODE", pcA_.Operator);
    ini.WriteString("DATASTS", "OPERATOR", pcA_.OperatorName);
    Open();
    OnRow(20);
    QString status;
    bool clearOffered = false;
    WhenModalShows([&](QWidget* window) {
        auto* box = qobject_cast<TDataSyosaiInfoBox*>(window);
        ASSERT_NE(box, nullptr);
        status = box->lblStatus->text();
        clearOffered = box->cboxStatusClear->isVisible();
        box->cboxStatusClear->setChecked(true);
        box->btnOK->Click();
    });
    form_->btnDataInfo->Click();
    EXPECT_EQ(status, QStringLiteral("使用中"));
    EXPECT_TRUE(clearOffered);
    EXPECT_EQ(IniFile(local + "/qhacc.ini").ReadInteger("DATASTS", "STATUS", 0), 1);

    // Free now: the name can be changed; it reaches the data, its file and
    // the row.
    WhenModalShows([&](QWidget* window) {
        auto* box = qobject_cast<TDataSyosaiInfoBox*>(window);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->cboxStatusClear->isVisible());
        box->txtListName->setText(QStringLiteral("ローカル商店（本年度）"));
        box->btnOK->Click();
    });
    form_->btnDataInfo->Click();
    EXPECT_EQ(IniFile(local + "/qhacc.ini").ReadString("DATAINFO", "DATALISTNAME", ""), "ローカル商店（本年度）");
    EXPECT_EQ(form_->GetRowRecord(RowOf(20))->ENTTEXT, "ローカル商店（本年度）");
}

// Every key and button that shows a function does something: it asks, it
// tells, or it opens its window. The copy, new-data, delete, save and
// restore keys (F2, F3, F5, F6, F7) are the maintenance commands, which come
// with their own work and are not walked here.
TEST_F(SharedDataTest, EveryShownKeyOfSharedDataActs)
{
    world_->AddRow({20, "L20", "ローカル商店"});
    for (const char* kind : {"SyoriType=0", "SyoriType=1"}) {
        for (const int rec : {7, 20}) {
            SCOPED_TRACE(std::string(kind) + " row " + std::to_string(rec));
            form_ = std::make_unique<TDataSentakuBox>();
            form_->KeepOnClose = true;
            form_->SetParams({kind, "FormStyle=2"});
            form_->PrepareSyoriType(true);
            form_->show();
            OnRow(rec);
            // Each control with the way it answers: a window of its own, or
            // a question before it works.
            const std::pair<TxPlButton*, bool> controls[] = {{form_->btnKyoyuDataDown, false},
                                                             {form_->btnKyoyuDataUp, false},
                                                             {form_->btnDataInfo, true},
                                                             {form_->F4, true}};
            int walked = 0;
            for (const auto& [control, window] : controls) {
                OnRow(rec);
                const QString caption = control->CaptionA().Caption;
                if (!control->isEnabled() || !control->isVisible() || caption.endsWith(QLatin1Char(':')))
                    continue;
                SCOPED_TRACE(caption.toStdString());
                ++walked;
                presenter.shown.clear();
                presenter.answers.assign({mrNo});
                bool opened = false;
                if (window) {
                    WhenModalShows([&](QWidget* shown) {
                        opened = true;
                        if (auto* box = qobject_cast<TMessageBox*>(shown))
                            box->btnCancel->Click();
                        else if (auto* details = qobject_cast<TDataSyosaiInfoBox*>(shown))
                            details->btnCancel->Click();
                    });
                }
                control->Click();
                EXPECT_TRUE(window ? opened : !presenter.shown.empty());
            }
            EXPECT_GE(walked, 1);
            form_.reset();
        }
    }
}

// New data made in a shared row taken here goes to the share server at
// once, and the row stays taken here (the store alone would free it). The
// program makes merged data and registers its child where it made it, in
// the local copy: the child is registered as shared, by the area's path.
TEST_F(SharedDataTest, NewDataInARowTakenHereIsStoredAndStaysTaken)
{
    {
        db::Transaction tr(DM->IBDatabaseDEF);
        tr.Start();
        db::Query(DM->IBDatabaseDEF, tr, "UPDATE DATALIST SET KYOYULOCK=1 WHERE REC=7").ExecSQL();
        tr.Commit();
    }
    AreaIni().WriteInteger("DATASTS", "SHARE_STATUS", 2);
    ProcessLauncherHook = [this](const std::string& name, std::int32_t, const std::string&) -> std::int32_t {
        EXPECT_EQ("QvKihonWiz", name);
        DataSentakuWorld::PutCompanyData(Local(pcA_, 7), {"株式会社新緑", "A01", 1, 3, 1});
        DataSentakuWorld::PutCompanyData(Local(pcA_, 7) + "/01", {"新緑 本店", "A01", 1, 3, 10});
        dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC=7");
        dbtest::ExecOnSystemDb(
            "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) "
            "VALUES(7,1,10000,'新緑 本店','新緑 本店','" +
            Local(pcA_, 7) + "/01',0,10)");
        return 1;
    };
    Open();
    OnRow(7);
    presenter.answers = {mrYes};
    QTest::keyClick(form_->PerfectGrid1, Qt::Key_F12);
    ProcessLauncherHook = nullptr;
    EXPECT_TRUE(presenter.Shows("新規にデータを作成しますか？"));
    EXPECT_EQ(dstest::CompanyOf(areaFolder_.string()), "株式会社新緑");
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 2);
    EXPECT_EQ(AreaIni().ReadInteger("DATASTS", "SHARE_OPCODE", 0), pcA_.Operator);
    ASSERT_GE(RowOf(7), 0);
    EXPECT_EQ(form_->GetRowRecord(RowOf(7))->KYOYULOCK, 1);
    EXPECT_EQ(dbtest::SingleFromSystemDb("SELECT NETDRIVE || '|' || PASNAME FROM CHILD_DATALIST WHERE REC=7"),
              "1|" + std::string(Area) + "/01");
    EXPECT_EQ(dstest::CompanyOf(areaFolder_.string() + "/01"), "新緑 本店");
}

}  // namespace

// Taking and storing shared data onto a full disk: the operator reads why
// first, no part of the data set is left under the data's names, and the
// marks say what really happened. The full disk is a small tmpfs, filled up
// to a little less than one data set, in a mount namespace of the case's
// own: each case runs again in a child process (support/PrivateMountsRun.h),
// which builds its databases anew and so takes a few seconds.
namespace sharefull {

constexpr const char* InPrivateMounts = "LEDRIX_TEST_SHARE_FULL_DISK";
constexpr const char* FullDisk = "ディスクの空き容量が足りません。";
constexpr std::uintmax_t LeftFree = 256 * 1024;

class SharedDataFullDiskTest;

struct TShareCase {
    const char* name;
    // Whether the share's area, not the local folder, lies on the full disk.
    bool shareFull;
    std::function<void(SharedDataFullDiskTest&)> check;
    // What the full disk keeps free.
    std::uintmax_t leftFree = LeftFree;
    // Whether the take is into a blank row, the area chosen on the
    // shared-data screen, rather than into the shared row 7.
    bool blankRow = false;
};

void PrintTo(const TShareCase& c, std::ostream* out)
{
    *out << c.name;
}

class SharedDataFullDiskTest : public SharedDataTest, public testing::WithParamInterface<TShareCase> {
public:
    using SharedDataTest::AreaIni;
    using SharedDataTest::Local;
    using SharedDataTest::OnRow;
    using SharedDataTest::Open;
    using SharedDataTest::RowOf;
    const fs::path& AreaFolder() const { return areaFolder_; }
    const Installation& PcA() const { return pcA_; }
    std::unique_ptr<TDataSentakuBox>& Form() { return form_; }
    // The refused store leaves the cursor on the row, with the row's keys.
    void ExpectStillOnTheStoredRow()
    {
        EXPECT_EQ(form_->PerfectGrid1->currentRow(), RowOf(7));
        EXPECT_TRUE(form_->btnKyoyuDataUp->isEnabled());
    }

protected:
    // The folder, with what it holds, moved onto a small tmpfs filled up to
    // leftFree; false (the reason in the skip file) where none can be mounted.
    bool OntoFullDisk(const fs::path& folder, const char* skipFile, std::uintmax_t leftFree)
    {
        const fs::path held = folder_ / "held";
        fs::create_directories(folder);
        fs::copy(folder, held, fs::copy_options::recursive);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=96m") != 0) {
            std::ofstream(skipFile) << "no tmpfs could be mounted here: " << std::strerror(errno);
            return false;
        }
        fs::copy(held, folder, fs::copy_options::recursive);
        struct statvfs disk {};
        EXPECT_EQ(0, ::statvfs(folder.c_str(), &disk));
        const std::uintmax_t free = std::uintmax_t{disk.f_bavail} * disk.f_frsize;
        const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        EXPECT_LE(0, fd);
        EXPECT_EQ(0, ::posix_fallocate(fd, 0, static_cast<off_t>(free - leftFree)));
        ::close(fd);
        return true;
    }
};

TEST_P(SharedDataFullDiskTest, TheCopySaysTheDiskIsFullFirstAndClaimsNothing)
{
    const char* skipFile = std::getenv(InPrivateMounts);
    if (!skipFile) {
        const std::string reasons = (folder_ / "skip.txt").string();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        const int status = mounttest::RunFilteredInPrivateMounts(
            std::string(info->test_suite_name()) + "." + info->name(), InPrivateMounts, reasons, 300);
        if (fs::exists(reasons)) {
            std::ifstream in(reasons);
            GTEST_SKIP() << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_EQ(0, status) << "the case in a private mount namespace failed (its output is above)";
        return;
    }
    const TShareCase& c = GetParam();
    const fs::path local = Local(pcA_, c.blankRow ? 12 : 7);
    if (c.blankRow)
        world_->AddRow({12, "", "", 0, 0, 0, 0, 1, false});
    Open();
    OnRow(c.blankRow ? 12 : 7);
    if (c.shareFull) {
        // Taken out and worked on here; the store back meets the full share.
        ASSERT_EQ(form_->GetShareData(true), 1);
        dstest::RenameCompany(local.string(), "株式会社青葉商事（Ａの作業）");
        if (!OntoFullDisk(areaFolder_, skipFile, c.leftFree))
            GTEST_SKIP();
        Open();
        OnRow(7);
        presenter.shown.clear();
        form_->btnKyoyuDataUp->Click();
    } else {
        if (!OntoFullDisk(local, skipFile, c.leftFree))
            GTEST_SKIP();
        presenter.shown.clear();
        if (c.blankRow)
            WhenModalShows([](QWidget* window) {
                auto* box = qobject_cast<TServerSentakuBox*>(window);
                ASSERT_NE(box, nullptr);
                box->PerfectGrid1->setFocus();
                box->PerfectGrid1->MoveCursor(0, TServerSentakuBox::colName);
                QTest::keyClick(box->PerfectGrid1, Qt::Key_F12);
            });
        form_->btnKyoyuDataDown->Click();
    }
    std::erase_if(presenter.shown, [](const TUserMessage& m) { return m.Type == TMsgDlgType::mtConfirmation; });
    ASSERT_FALSE(presenter.shown.empty()) << "a failed copy is reported";
    EXPECT_TRUE(presenter.shown[0].Text.starts_with(std::string(FullDisk) + "\r")) << presenter.shown[0].Text;
    for (const TUserMessage& m : presenter.shown)
        EXPECT_EQ(m.Text.find("削除された可能性"), std::string::npos) << "the area is there: " << m.Text;
    EXPECT_EQ(dstest::CompanyOf(areaFolder_.string()), Aoba) << "the share's data is as it was";
    for (const fs::path& folder : {areaFolder_, local})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".storing")) << entry.path();
    c.check(*this);
    form_.reset();
    ::umount2((c.shareFull ? areaFolder_ : local).c_str(), MNT_DETACH);
}

const TShareCase ShareCases[] = {
    {"Store", true,
     [](SharedDataFullDiskTest& t) {
         // Still out here and on the share: the store did not happen.
         EXPECT_EQ(t.AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 2);
         EXPECT_EQ(t.AreaIni().ReadInteger("DATASTS", "SHARE_OPCODE", 0), t.PcA().Operator);
         EXPECT_EQ(IniFile(t.Local(t.PcA(), 7) + "/qhacc.ini").ReadInteger("DATASTS", "SHARE_STATUS", 0), 2);
         EXPECT_EQ(t.Form()->GetRowRecord(t.RowOf(7))->KYOYULOCK, 1);
         EXPECT_EQ(dstest::CompanyOf(t.Local(t.PcA(), 7)), "株式会社青葉商事（Ａの作業）");
         t.ExpectStillOnTheStoredRow();
     }},
    {"Take", false,
     [](SharedDataFullDiskTest& t) {
         // Nothing taken: the share is free, and no data set lies here.
         EXPECT_EQ(t.AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 1);
         EXPECT_EQ(t.Form()->GetRowRecord(t.RowOf(7))->KYOYULOCK, 0);
         EXPECT_FALSE(fs::exists(t.Local(t.PcA(), 7) + "/qhacc.fdb"));
         const IniFile local(t.Local(t.PcA(), 7) + "/qhacc.ini");
         EXPECT_NE(local.ReadInteger("DATASTS", "SHARE_STATUS", 0), 2);
         EXPECT_EQ(local.ReadString("DATAINFO", "SHOUGOU", ""), "") << "no part of the share's data set is left";
     }},
    // Not a byte left on the share: not even the mark of a store being
    // written goes in, and the area is no less there for it.
    {"StoreOntoAShareWithNothingLeft", true,
     [](SharedDataFullDiskTest& t) {
         EXPECT_EQ(t.AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 2);
         EXPECT_EQ(t.AreaIni().ReadInteger("DATASTS", "STATUS", 0), 1);
         EXPECT_EQ(t.Form()->GetRowRecord(t.RowOf(7))->KYOYULOCK, 1);
         EXPECT_EQ(dstest::CompanyOf(t.Local(t.PcA(), 7)), "株式会社青葉商事（Ａの作業）");
         t.ExpectStillOnTheStoredRow();
     },
     0},
    // The blank row stays blank, on the screen and in the list: it names no
    // area, and nothing offers to unassign one.
    {"TakeIntoABlankRow", false,
     [](SharedDataFullDiskTest& t) {
         EXPECT_EQ(t.AreaIni().ReadInteger("DATASTS", "SHARE_STATUS", 0), 1);
         EXPECT_FALSE(fs::exists(t.Local(t.PcA(), 12) + "/qhacc.fdb"));
         auto expectBlank = [&t](const char* when) {
             const TDataListRec* rec = t.Form()->GetRowRecord(t.RowOf(12));
             ASSERT_NE(rec, nullptr) << when;
             EXPECT_EQ(rec->NETDRIVE, 0) << when;
             EXPECT_NE(rec->PASNAME, Area) << when;
             EXPECT_EQ(rec->ENTTEXT, "") << when;
             EXPECT_EQ(rec->KYOYULOCK, 0) << when;
             t.OnRow(12);
             EXPECT_NE(t.Form()->F4->CaptionA().Caption, QStringLiteral("F4:割当解除")) << when;
             EXPECT_TRUE(t.Form()->btnKyoyuDataDown->isEnabled()) << when;
         };
         expectBlank("after the take");
         t.Open();
         expectBlank("as the list has it");
     },
     LeftFree, true},
};

INSTANTIATE_TEST_SUITE_P(Steps, SharedDataFullDiskTest, testing::ValuesIn(ShareCases),
                         [](const testing::TestParamInfo<TShareCase>& info) { return std::string(info.param.name); });

}  // namespace sharefull
