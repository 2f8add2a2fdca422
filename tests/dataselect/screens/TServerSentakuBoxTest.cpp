// The shared-data screen over a share drive with real data areas: the list
// and its refresh, choosing, adding an area, copying a data set between
// areas with the comparison box, deleting, and the refusals that keep an
// area's identity whole.

#include "dataselect/screens/TServerSentakuBox.h"

#include "controls/dialogs/TInputDlgBox.h"
#include "controls/dialogs/TMessageBox.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/flows/ServerAreaOps.h"
#include "dataselect/screens/DataSentakuProgramAdapter.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/ServerSentakuScreen.h"
#include "dataselect/screens/ShareAreas.h"
#include "dataselect/screens/TDataListKensakuBox.h"
#include "dataselect/screens/TDataSyosaiInfoBox.h"
#include "dataselect/screens/TShareDriveAssignBox.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/files/FileIdentity.h"
#include "foundation/program/SystemDef.h"
#include "foundation/stores/SysRegStore.h"
#include "foundation/stores/SystemSettings.h"
#include "controls/widgets/TxEdit.h"
#include "platform/IniFile.h"
#include "platform/NetworkDrive.h"
#include "platform/PeerProcess.h"
#include "platform/Registry.h"
#include "DataSetProbes.h"
#include "support/ModalDriver.h"
#include "support/NoModalWindowExpected.h"
#include "support/RecordingMessagePresenter.h"
#include "support/ScopedEnv.h"
#include "support/InterruptedSteps.h"
#include "support/SystemDbStatements.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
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
using Col = TServerSentakuBox::Column;

class ServerSentakuTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        registry_.emplace("LEDRIX_REGISTRY_DIR", (folder_ / "registry").string().c_str());
        fs::create_directories(folder_ / "registry");
        world_ = std::make_unique<DataSentakuWorld>(folder_);
        SystemDef.TempDir = (folder_ / "home" / "temp").string();
        fs::create_directories(SystemDef.TempDir);
        root_ = folder_ / "share" / "ledrixzaimu";
        fs::create_directories(root_);
    }
    void TearDown() override
    {
        box_.reset();
        world_.reset();
        registry_.reset();
    }
    void MapDrive()
    {
        Registry reg(RootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Network\\Z", true));
        reg.WriteString("RemotePath", (folder_ / "share").string());
    }
    // An area with real company data and its information file.
    void DataArea(const std::string& name, const std::string& company, const std::string& kishu, int siwake = 0,
                  int status = 1)
    {
        const fs::path area = root_ / name;
        DataSentakuWorld::PutCompanyData(area.string(), {company, "C-" + name, 1, 3});
        dstest::WriteAreaInformation(area, {company, "C-" + name, kishu});
        IniFile ini((area / "qhacc.ini").string());
        ini.WriteInteger("DATASTS", "STATUS", status);
        if (status != 1) {
            ini.WriteInteger("DATASTS", "OPCODE", dstest::Group * 10000 + 9);
            ini.WriteString("DATASTS", "OPERATOR", "山田");
        }
        ini.WriteInteger("DATAINFO", "TOTALSIWAKE", siwake);
    }
    // Merged data in the area, with a distributed child per state given.
    void MergedArea(const std::string& name, const std::string& company, std::initializer_list<int> childStates)
    {
        DataArea(name, company, "2024/04/01");
        IniFile((root_ / name / "qhacc.ini").string()).WriteInteger("DATAINFO", "GASSANKBN", 1);
        int number = 0;
        for (const int state : childStates) {
            char child[16];
            std::snprintf(child, sizeof child, "/%.2d", ++number);
            DataArea(name + child, company, "2024/04/01", 0, state);
            IniFile ini((root_ / (name + child) / "qhacc.ini").string());
            ini.WriteInteger("DATAINFO", "GASSANKBN", 10);
            ini.WriteString("DATAINFO", "CODE", "C-" + name);
        }
    }
    QStringList FoldersShown() const
    {
        QStringList folders;
        for (int r = 0; r < box_->PerfectGrid1->Rows(); ++r)
            folders << box_->PerfectGrid1->CellText(r, Col::colFolder);
        return folders;
    }
    TServerSentakuBox& Open()
    {
        box_ = std::make_unique<TServerSentakuBox>();
        box_->DriveLetter = "Z";
        box_->SetServerSentakuMode(1);
        box_->show();
        box_->PerfectGrid1->setFocus();
        return *box_;
    }
    int RowOf(const std::string& name) const { return dstest::AreaRowOf(*box_, name); }
    void OnRow(const std::string& name)
    {
        box_->PerfectGrid1->setFocus();
        box_->PerfectGrid1->MoveCursor(RowOf(name), Col::colName);
        box_->UpdateFunctionKeys();
    }
    void Key(Qt::Key key) { QTest::keyClick(box_->PerfectGrid1, key); }
    int Status(const std::string& name) const
    {
        return IniFile((root_ / name / "qhacc.ini").string()).ReadInteger("DATASTS", "STATUS", -1);
    }
    std::string ListName(const std::string& name) const
    {
        return IniFile((root_ / name / "qhacc.ini").string()).ReadString("DATAINFO", "DATALISTNAME", "");
    }

    RecordingMessagePresenter presenter;
    std::optional<ScopedEnv> registry_;
    std::unique_ptr<DataSentakuWorld> world_;
    std::unique_ptr<TServerSentakuBox> box_;
    fs::path root_;
    dstest::SeenBox seen;
};

TEST_F(ServerSentakuTest, WithoutAShareDriveNothingIsListed)
{
    Open();
    EXPECT_EQ(box_->cmbDrive->currentText(), QStringLiteral("[ledrixzaimu]が見つかりません"));
    EXPECT_EQ(box_->PerfectGrid1->Rows(), 0);
    // A drive whose folder lacks the share folder is no share drive either.
    Registry reg(RootKey::HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\Network\\Y", true));
    reg.WriteString("RemotePath", (folder_ / "home").string());
    Open();
    EXPECT_EQ(box_->PerfectGrid1->Rows(), 0);
    EXPECT_EQ(box_->F4->CaptionA().Caption, QStringLiteral("F4:"));
}

TEST_F(ServerSentakuTest, ListsRefreshesAndChoosesAreas)
{
    MapDrive();
    DataArea("sv0002", "株式会社みどり", "2024/04/01");
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    Open();
    // The first use lists by data folder, ascending, from the folders.
    ASSERT_EQ(box_->PerfectGrid1->Rows(), 2);
    EXPECT_EQ(box_->PerfectGrid1->HeaderText(Col::colFolder), QStringLiteral("データフォルダ▲"));
    EXPECT_EQ(box_->PerfectGrid1->CellText(0, Col::colName), QStringLiteral("株式会社青葉商事"));
    EXPECT_EQ(box_->PerfectGrid1->CellText(1, Col::colNendo), QStringLiteral("3 期"));
    // The header clicked twice turns the order.
    box_->PerfectGrid1CellClick(-1, Col::colFolder);
    EXPECT_EQ(box_->PerfectGrid1->HeaderText(Col::colFolder), QStringLiteral("データフォルダ▼"));
    EXPECT_EQ(box_->PerfectGrid1->CellText(0, Col::colName), QStringLiteral("株式会社みどり"));

    // Choosing returns the area's path and name.
    OnRow("sv0002");
    Key(Qt::Key_F12);
    EXPECT_EQ(box_->result(), 1);
    EXPECT_EQ(box_->ChosenPath, "Z:/ledrixzaimu/sv0002");
    EXPECT_EQ(box_->ChosenName, "株式会社みどり");

    // An area whose folder went is refused with the refresh advice.
    Open();
    fs::remove_all(root_ / "sv0001");
    OnRow("sv0001");
    Key(Qt::Key_F12);
    EXPECT_NE(box_->result(), 1);
    EXPECT_TRUE(presenter.Shows("[更新]ボタンを押しデータリストの再作成を行って下さい。"));
    presenter.answers.push_back(mrYes);
    box_->btnListUpdateClick();
    EXPECT_EQ(RowOf("sv0001"), -1);
}

// Damaged data shows on a red background with the normal text; the focused
// row shows by its text, but for a damaged one, and gives it back when the
// focus leaves.
TEST_F(ServerSentakuTest, RowsShowDamageAndTheFocusByTheirColours)
{
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    DataArea("sv0002", "株式会社みどり", "2024/04/01", 0, 10);
    Open();
    TPerfectGrid* grid = box_->PerfectGrid1;
    ASSERT_EQ(grid->Rows(), 2);
    const auto back = [grid](int row) { return grid->item(row, 1 + Col::colName)->background().color(); };
    const auto text = [grid](int row) { return grid->item(row, 1 + Col::colName)->foreground().color(); };
    const int sound = RowOf("sv0001");
    const int damaged = RowOf("sv0002");
    const QColor red(255, 0, 0);
    const QColor focus(0, 64, 128);
    EXPECT_EQ(back(damaged), red);
    EXPECT_NE(back(sound), red);
    OnRow("sv0001");
    EXPECT_EQ(text(sound), focus);
    EXPECT_EQ(text(damaged), grid->ForeColor);
    OnRow("sv0002");
    EXPECT_EQ(text(sound), grid->ForeColor);
    EXPECT_EQ(text(damaged), grid->ForeColor);
    EXPECT_EQ(back(damaged), red);
}

// The share server's list keeps its own colours whatever the operator
// chose for his screens: white rows, light blue odd rows, a dark blue focus
// border.
TEST_F(ServerSentakuTest, TheListKeepsItsOwnColoursOverTheOperators)
{
    SystemDef.ClientColor1 = 0xC0C0C0;  // colours as the operator's settings keep them: blue-green-red
    SystemDef.ClientColor2 = 0xE1F0FF;
    SystemDef.ActiveColor = 0x246BFF;
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    DataArea("sv0002", "株式会社みどり", "2024/04/01");
    Open();
    TPerfectGrid* grid = box_->PerfectGrid1;
    ASSERT_EQ(grid->Rows(), 2);
    const QColor white(255, 255, 255);
    const QColor odd(225, 240, 255);
    EXPECT_EQ(grid->BackColor, white);
    EXPECT_EQ(grid->OddRowBackColor, odd);
    EXPECT_EQ(grid->FocusBorderColor, QColor(0, 64, 128));
    const auto back = [grid](int row) { return grid->item(row, 1 + Col::colName)->background().color(); };
    EXPECT_EQ(back(0), white);
    EXPECT_EQ(back(1), odd);
}

// The automatic refresh of the list is the operator's setting: kept with
// his settings when he ticks it, and what the next opening shows. A list
// already stored is read from the folders again on opening only while it is
// ticked; an empty one always is.
TEST_F(ServerSentakuTest, AutomaticRefreshIsKeptWithTheOperatorsSettings)
{
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    SystemDef.ShareListAutoUpdate = 0;
    const auto shown = [this] { return FoldersShown().join(QLatin1Char(' ')).toStdString(); };
    Open();
    EXPECT_EQ(shown(), "Z:/ledrixzaimu/sv0001");
    // An area moved onto the drive by hand is not in the stored list.
    DataArea("sv0002", "株式会社みどり", "2024/04/01");
    Open();
    EXPECT_EQ(shown(), "Z:/ledrixzaimu/sv0001");
    EXPECT_FALSE(box_->cboxDataListUpdate->isChecked());
    QTest::mouseClick(box_->cboxDataListUpdate, Qt::LeftButton);
    EXPECT_EQ(SystemDef.ShareListAutoUpdate, 1);
    EXPECT_EQ(SysRegInteger(ShareListAutoUpdateKey, SystemDef.OPCODE, 0, -1), 1);
    // Another operator's setting is his own.
    EXPECT_EQ(SysRegInteger(ShareListAutoUpdateKey, SystemDef.OPCODE + 1, 0, -1), 0);
    Open();
    EXPECT_TRUE(box_->cboxDataListUpdate->isChecked());
    EXPECT_EQ(shown(), "Z:/ledrixzaimu/sv0001 Z:/ledrixzaimu/sv0002");
    QTest::mouseClick(box_->cboxDataListUpdate, Qt::LeftButton);
    EXPECT_EQ(SystemDef.ShareListAutoUpdate, 0);
    EXPECT_EQ(SysRegInteger(ShareListAutoUpdateKey, SystemDef.OPCODE, 0, -1), 0);
}

TEST_F(ServerSentakuTest, AddsAnArea)
{
    MapDrive();
    DataArea("sv0007", "株式会社青葉商事", "2024/04/01");
    Open();
    TAreaCopyState copy;
    TServerSentakuScreen screen(*box_);
    TServerAreaOps ops(box_->List(), screen, copy, ProgramDataSentakuFacts());
    EXPECT_EQ(ops.NewAreaName(), "sv0008");
    std::string folder;
    // Capitals and a trailing space: made in lower case without it.
    ASSERT_EQ(ops.AddDataArea("SV0008 ", folder), TAddAreaResult::Added);
    EXPECT_EQ(folder, "Z:/ledrixzaimu/sv0008");
    EXPECT_TRUE(fs::is_directory(root_ / "sv0008"));
    EXPECT_EQ(ops.AddDataArea("sv0008", folder), TAddAreaResult::Refused);
    EXPECT_TRUE(presenter.Shows("\"Z:/ledrixzaimu/sv0008\"は既に作成されています。"));
    box_->QueryServerDataList(false);
    box_->FillGrid();
    ASSERT_NE(RowOf("sv0008"), -1);
    EXPECT_EQ(box_->PerfectGrid1->CellText(RowOf("sv0008"), Col::colName), QStringLiteral("新しい領域"));

    // At the limit nothing is added.
    box_->List().Areas().resize(TServerAreaOps::MaxAreas);
    EXPECT_EQ(ops.AddDataArea("sv9999", folder), TAddAreaResult::Refused);
    EXPECT_TRUE(presenter.Shows("これ以上の領域追加は行えません。(最大2000件)"));
    EXPECT_FALSE(fs::exists(root_ / "sv9999"));
}

// An area on the share drive is judged where the drive's letter leads: an
// area that is, through the letter, a guarded place (here the user's home
// folder) takes no paste and no delete, and no area is added at it; each
// is refused in the guard's words, with no window shown, and the area
// stays as it was.
TEST_F(ServerSentakuTest, TheGuardJudgesAnAreaWhereTheDriveLetterLeads)
{
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    DataArea("sv0002", "株式会社みどり", "2024/04/01");
    const ScopedEnv home("HOME", (root_ / "sv0002").string());
    Open();
    ASSERT_NE(RowOf("sv0002"), -1);
    struct Case {
        const char* what;
        std::function<void()> step;
        const char* told;
    };
    const std::vector<Case> cases{
        {"paste",
         [&] {
             OnRow("sv0001");
             Key(Qt::Key_F2);
             OnRow("sv0002");
             Key(Qt::Key_F2);
         },
         "このフォルダはデータフォルダではないため貼り付けは行えません。"},
        {"delete",
         [&] {
             OnRow("sv0002");
             Key(Qt::Key_F5);
         },
         "このフォルダはデータフォルダではないため削除は行えません。"},
        {"add",
         [&] {
             TAreaCopyState copy;
             TServerSentakuScreen screen(*box_);
             std::string folder;
             TServerAreaOps(box_->List(), screen, copy, ProgramDataSentakuFacts()).AddDataArea("sv0002", folder);
         },
         "このフォルダはデータフォルダとして登録できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.shown.clear();
        {
            const NoModalWindowExpected refusedOnly;
            c.step();
        }
        EXPECT_EQ(c.told, presenter.shown.empty() ? std::string() : presenter.shown.back().Text);
        EXPECT_EQ(Status("sv0002"), 1);
        EXPECT_EQ(Status("sv0001"), 1);
        EXPECT_EQ(ListName("sv0002"), "株式会社みどり");
        EXPECT_TRUE(fs::exists(root_ / "sv0002" / "qhacc.fdb"));
    }
}

TEST_F(ServerSentakuTest, CopiesADataSetIntoAnotherAreaAfterTheComparison)
{
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01", 10);
    DataArea("sv0002", "株式会社みどり", "2023/04/01", 20);
    Open();
    OnRow("sv0001");
    Key(Qt::Key_F2);
    EXPECT_EQ(Status("sv0001"), 6);
    OnRow("sv0002");
    EXPECT_EQ(box_->F2->CaptionA().Caption, QStringLiteral("F2:貼り付け"));
    dstest::AnswerBox(true, seen);
    Key(Qt::Key_F2);
    EXPECT_EQ(seen.caption, QStringLiteral("データ照合チェックの結果"));
    EXPECT_TRUE(seen.lines.contains(QStringLiteral("会社名に違いがありました。")));
    EXPECT_TRUE(seen.lines.contains(QStringLiteral("期首に違いがありました。")));
    EXPECT_TRUE(seen.lines.contains(QStringLiteral("仕訳件数(修正・削除仕訳含む)が減っています。")));
    EXPECT_EQ(ListName("sv0002"), "株式会社青葉商事～コピー");
    EXPECT_EQ(Status("sv0001"), 1);
    EXPECT_EQ(Status("sv0002"), 1);
    EXPECT_EQ(box_->PerfectGrid1->CellText(RowOf("sv0002"), Col::colName), QStringLiteral("株式会社青葉商事～コピー"));

    // Pasting onto the source itself gives the copy up.
    OnRow("sv0001");
    Key(Qt::Key_F2);
    Key(Qt::Key_F2);
    EXPECT_EQ(Status("sv0001"), 1);
    EXPECT_FALSE(box_->CopyState().Pending);
}

// The pasted area takes the source's row as the list holds it: its update
// lock too, when the source's own files say otherwise. The files the
// target area holds of the office's own stay as they were.
TEST_F(ServerSentakuTest, APastedAreaTakesTheSourcesUpdateLock)
{
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    DataArea("sv0002", "株式会社みどり", "2024/04/01");
    const fs::path own = root_ / "sv0002" / "見積書-2025.txt";
    std::ofstream(own) << "the office's quotation";
    const TFileIdentity ownBefore = *FileIdentityOf(own.string());
    Open();
    dbtest::ExecOnSystemDb("UPDATE SERVERDATALIST SET UPDATE_LOCK=1 WHERE PASNAME='Z:/ledrixzaimu/sv0001'");
    box_->QueryServerDataList(false);
    box_->FillGrid();
    ASSERT_EQ(box_->PerfectGrid1->CellValue(RowOf("sv0001"), Col::colUpdateLock).toInt(), 1);
    ASSERT_EQ(IniFile((root_ / "sv0001" / "qhacc.ini").string()).ReadInteger("DATASTS", "UPDATE_LOCK", 0), 0);
    OnRow("sv0001");
    Key(Qt::Key_F2);
    OnRow("sv0002");
    dstest::AnswerBox(true, seen);
    Key(Qt::Key_F2);
    EXPECT_EQ(ListName("sv0002"), "株式会社青葉商事～コピー");
    EXPECT_EQ(dbtest::SingleFromSystemDb("SELECT UPDATE_LOCK FROM SERVERDATALIST WHERE PASNAME='Z:/ledrixzaimu/sv0002'",
                                         "<none>"),
              "1");
    EXPECT_EQ(box_->PerfectGrid1->CellValue(RowOf("sv0002"), Col::colUpdateLock).toInt(), 1);
    EXPECT_TRUE(StillFile(own.string(), ownBefore));
    for (const std::string_view head : {StagedHead, AsideHead})
        EXPECT_TRUE(steptest::Named(root_, head).empty()) << head;
}

TEST_F(ServerSentakuTest, AFailedCopyIsReportedAndKeepsTheTarget)
{
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    Open();
    // Something in the source that cannot be copied.
    // A socket file: nothing can copy it. Bound by a short name, as the
    // full path is longer than a socket address holds.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "zz.sock";
    std::copy(name.begin(), name.end(), address.sun_path);
    const fs::path here = fs::current_path();
    fs::current_path(root_ / "sv0001");
    const int bound = ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fs::current_path(here);
    ::close(sock);
    ASSERT_EQ(bound, 0);
    DataArea("sv0003", "株式会社みどり", "2024/04/01");
    box_->RefreshFromFolders();
    OnRow("sv0001");
    Key(Qt::Key_F2);
    OnRow("sv0003");
    dstest::AnswerBox(true, seen);
    Key(Qt::Key_F2);
    EXPECT_TRUE(presenter.Shows("データのコピーに失敗しました。"));
    EXPECT_EQ(ListName("sv0003"), "株式会社みどり");
    EXPECT_EQ(Status("sv0003"), 1);
    EXPECT_EQ(Status("sv0001"), 1);
}

TEST_F(ServerSentakuTest, PasteIntoTheSourceItselfIsRefusedBeforeTheTargetIsMarked)
{
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    DataArea("sv0001/inner", "株式会社青葉商事", "2024/04/01");
    Open();
    TAreaCopyState copy;
    TServerSentakuScreen screen(*box_);
    TServerAreaOps ops(box_->List(), screen, copy, ProgramDataSentakuFacts());
    // An area registered inside another (a stale registration).
    TDataSentakuRec inner;
    TServerAreaList::MakeEmptyArea(inner.Data);
    inner.Data.ENTTEXT = "株式会社青葉商事";
    inner.Data.PASNAME = "Z:/ledrixzaimu/sv0001/inner";
    box_->List().Areas().push_back(inner);
    const int innerIndex = static_cast<int>(box_->List().Areas().size()) - 1;
    int sourceIndex = -1;
    for (int i = 0; i < innerIndex; ++i)
        if (box_->List().Areas()[static_cast<std::size_t>(i)].Data.PASNAME == "Z:/ledrixzaimu/sv0001")
            sourceIndex = i;
    ASSERT_TRUE(ops.CopyStep(sourceIndex));
    EXPECT_EQ(ops.PasteStep(innerIndex), TPasteResult::Refused);
    EXPECT_TRUE(presenter.Shows("貼付先にコピー元のパスが含まれています。処理を中断します。"));
    EXPECT_EQ(Status("sv0001/inner"), 1);
    EXPECT_EQ(Status("sv0001"), 1);
}

TEST_F(ServerSentakuTest, DeletesAnAreaUnlessItIsInUse)
{
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01", 0, 2);
    DataArea("sv0002", "株式会社みどり", "2024/04/01", 0, 10);
    Open();
    // In use: the state box, nothing deleted.
    OnRow("sv0001");
    dstest::AnswerBox(true, seen);
    box_->F5Click();
    EXPECT_EQ(seen.caption, QStringLiteral("選択データの状態"));
    EXPECT_TRUE(fs::exists(root_ / "sv0001" / "qhacc.fdb"));
    // Damaged data may go, after the agree box.
    OnRow("sv0002");
    ASSERT_EQ(box_->F5->CaptionA().Caption, QStringLiteral("F5:ﾃﾞｰﾀ削除"));
    dstest::AnswerBox(true, seen);
    Key(Qt::Key_F5);
    EXPECT_EQ(seen.caption, QStringLiteral("データの削除"));
    EXPECT_FALSE(fs::exists(root_ / "sv0002"));
    EXPECT_EQ(RowOf("sv0002"), -1);
}

// An area folder that holds books without an information file (which the
// list does not make on a share) is data of unknown state, never an empty
// area: the list names it so and a delete's consent names that, not an
// empty area of 1899.
TEST_F(ServerSentakuTest, AnAreaHoldingBooksIsNeverListedOrDeletedAsEmpty)
{
    MapDrive();
    DataSentakuWorld::PutCompanyData((root_ / "sv0003").string(), {"株式会社青葉商事", "C-sv0003", 1, 3});
    Open();
    ASSERT_NE(RowOf("sv0003"), -1);
    EXPECT_EQ(box_->PerfectGrid1->CellText(RowOf("sv0003"), Col::colName), QStringLiteral("状態不明のデータ"));
    EXPECT_EQ(box_->PerfectGrid1->CellText(RowOf("sv0003"), Col::colKikan), QStringLiteral("～"));
    EXPECT_EQ(box_->PerfectGrid1->CellText(RowOf("sv0003"), Col::colNendo), QString());
    OnRow("sv0003");
    dstest::AnswerBox(false, seen);
    box_->F5Click();
    EXPECT_FALSE(seen.text.contains(QStringLiteral("空き領域")) || seen.lines.contains(QStringLiteral("空き領域")))
        << seen.text.toStdString() << " / " << seen.lines.toStdString();
    EXPECT_FALSE(seen.lines.contains(QStringLiteral("1899"))) << seen.lines.toStdString();
    EXPECT_TRUE(fs::exists(root_ / "sv0003" / "qhacc.fdb"));
}

// An area that leads to a place holding more than data (here the data
// root's parent, through a link on the share) is never deleted: the
// drive-letter path is judged where it leads.
TEST_F(ServerSentakuTest, DeleteRefusesAnAreaThatLeadsToAGuardedPlace)
{
    MapDrive();
    fs::create_directory_symlink(folder_, root_ / "sv0009");
    DataArea("sv0009", "株式会社青葉商事", "2024/04/01");
    Open();
    ASSERT_NE(RowOf("sv0009"), -1);
    OnRow("sv0009");
    box_->F5Click();
    EXPECT_TRUE(presenter.Shows("このフォルダはデータフォルダではないため削除は行えません。"));
    EXPECT_TRUE(fs::exists(folder_ / "qhacc.fdb"));
    EXPECT_TRUE(fs::exists(folder_ / "sys" / "qhaccdef.fdb"));
    EXPECT_NE(RowOf("sv0009"), -1);
}

// The area's consent names what stays in it; the delete takes the data's
// own files only and tells that the area's folder stays.
TEST_F(ServerSentakuTest, DeleteTakesTheAreasDataAndLeavesWhatElseItHolds)
{
    MapDrive();
    DataArea("sv0003", "株式会社みどり", "2024/04/01");
    std::ofstream(root_ / "sv0003" / "請求書.pdf") << "invoice";
    fs::create_directories(root_ / "sv0003" / "scans");
    std::ofstream(root_ / "sv0003" / "scans" / "1.png") << "scan";
    Open();
    OnRow("sv0003");
    dstest::AnswerBox(true, seen);
    box_->F5Click();
    EXPECT_EQ(seen.text, QStringLiteral("選択中のデータを削除します。\nデータ以外のファイルは削除せずに残します。"));
    EXPECT_TRUE(
        seen.lines.endsWith(QStringLiteral("【データフォルダ】\n　Z:/ledrixzaimu/sv0003\n\n"
                                           "【削除せずに残すもの】\n　scans、請求書.pdf\n"
                                           "　ファイル2個、フォルダ1個はデータフォルダに残ります。")))
        << seen.lines.toStdString();
    EXPECT_FALSE(fs::exists(root_ / "sv0003" / "qhacc.fdb"));
    EXPECT_FALSE(fs::exists(root_ / "sv0003" / "qhacc.ini"));
    std::ifstream invoice(root_ / "sv0003" / "請求書.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(invoice), {}), "invoice");
    EXPECT_TRUE(fs::exists(root_ / "sv0003" / "scans" / "1.png"));
    EXPECT_TRUE(presenter.Shows("データを削除しました。データフォルダ「" + (root_ / "sv0003").string() +
                                "」にはデータ以外のものがあるため、フォルダは残しました。"));
}

TEST_F(ServerSentakuTest, F4AddsTheAreaNamedInItsInputDialog)
{
    MapDrive();
    DataArea("sv0007", "株式会社青葉商事", "2024/04/01");
    Open();
    QString offered;
    WhenModalShows([&offered](QWidget* window) {
        auto* input = qobject_cast<TInputDlgBox*>(window);
        ASSERT_NE(nullptr, input);
        offered = input->txtInput->text();
        input->txtInput->selectAll();
        QTest::keyClicks(input->txtInput, "SV0010 ");
        input->btnOK->Click();
    });
    Key(Qt::Key_F4);
    EXPECT_EQ(offered, QStringLiteral("sv0008"));
    EXPECT_TRUE(fs::is_directory(root_ / "sv0010"));
    ASSERT_NE(RowOf("sv0010"), -1);
    EXPECT_EQ(box_->PerfectGrid1->CurRow(), RowOf("sv0010"));
    EXPECT_EQ(box_->PerfectGrid1->CellText(RowOf("sv0010"), Col::colName), QStringLiteral("新しい領域"));

    // Cancelled: nothing is made.
    WhenModalShows([](QWidget* window) { qobject_cast<TInputDlgBox*>(window)->btnCancel->Click(); });
    Key(Qt::Key_F4);
    EXPECT_FALSE(fs::exists(root_ / "sv0011"));
    EXPECT_EQ(FoldersShown().size(), 2);
}

TEST_F(ServerSentakuTest, TheSearchShowsOnlyTheAreasThatPassAndItsCancelShowsAllAgain)
{
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    DataArea("sv0002", "株式会社みどり", "2024/04/01");
    DataArea("xsv0002", "株式会社やまと", "2024/04/01");
    Open();
    ASSERT_EQ(FoldersShown().size(), 3);
    // A code condition is a prefix, in any case: "C-xsv0002" does not pass.
    WhenModalShows([this](QWidget*) {
        QTest::keyClicks(box_->DataListKensakuBox->txtCode, "c-sv0002");
        QTest::keyClick(box_->DataListKensakuBox->txtCode, Qt::Key_F12);
    });
    box_->btnSearch->Click();
    EXPECT_EQ(FoldersShown(), QStringList{QStringLiteral("Z:/ledrixzaimu/sv0002")});
    EXPECT_TRUE(box_->btnSearchCancel->isEnabled());

    box_->btnSearchCancel->Click();
    EXPECT_EQ(FoldersShown().size(), 3);
    EXPECT_FALSE(box_->btnSearchCancel->isEnabled());
}

TEST_F(ServerSentakuTest, F12RefusesAnAreaBeingCreatedAndMergedDataWithADamagedChild)
{
    MapDrive();
    // Another operator is making data in this area: its mark is set, its
    // data not yet there.
    fs::create_directories(root_ / "sv0003");
    IniFile((root_ / "sv0003" / "qhacc.ini").string()).WriteInteger("DATASTS", "SHARE_STATUS", 2);
    MergedArea("sv0001", "株式会社青葉商事", {1, 10});
    MergedArea("sv0002", "株式会社みどり", {1, 1});
    Open();

    OnRow("sv0003");
    Key(Qt::Key_F12);
    EXPECT_NE(box_->result(), 1);
    EXPECT_TRUE(presenter.Shows("この領域は、現在データが作成されている可能性があるため選択できません。"));

    OnRow("sv0001");
    dstest::AnswerBox(true, seen);
    Key(Qt::Key_F12);
    EXPECT_NE(box_->result(), 1);
    EXPECT_EQ(seen.caption, QStringLiteral("選択データの状態"));
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("共有サーバー上のデータが破損しているため")));
    EXPECT_TRUE(seen.lines.contains(QStringLiteral("Z:/ledrixzaimu/sv0001/02")));

    // Its sound neighbour is chosen.
    OnRow("sv0002");
    Key(Qt::Key_F12);
    EXPECT_EQ(box_->result(), 1);
    EXPECT_EQ(box_->ChosenPath, "Z:/ledrixzaimu/sv0002");
}

TEST_F(ServerSentakuTest, APasteOfMergedDataBringsItsChildRowsAlong)
{
    MapDrive();
    MergedArea("sv0001", "株式会社青葉商事", {1, 1});
    DataArea("sv0002", "株式会社みどり", "2024/04/01");
    Open();
    OnRow("sv0001");
    Key(Qt::Key_F2);
    OnRow("sv0002");
    dstest::AnswerBox(true, seen);
    Key(Qt::Key_F2);
    ASSERT_EQ(ListName("sv0002"), "株式会社青葉商事～コピー");

    const QStringList expected = {QStringLiteral("Z:/ledrixzaimu/sv0002"), QStringLiteral("Z:/ledrixzaimu/sv0002/01"),
                                  QStringLiteral("Z:/ledrixzaimu/sv0002/02")};
    const auto targetRows = [this] {
        QStringList rows;
        for (const QString& folder : FoldersShown())
            if (folder.startsWith(QStringLiteral("Z:/ledrixzaimu/sv0002")))
                rows << folder;
        return rows;
    };
    EXPECT_EQ(targetRows(), expected);
    // As the list stores them, with the target's record number.
    box_->QueryServerDataList(false);
    box_->FillGrid();
    EXPECT_EQ(targetRows(), expected);
    const TDataSentakuRec* target = box_->RowArea(RowOf("sv0002"));
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->Children.size(), 2u);
    for (const TDataListRec& child : target->Children)
        EXPECT_EQ(child.REC, target->Data.REC);
}

TEST_F(ServerSentakuTest, TheAssignmentMapsAFolderToAFreeLetterAndRefusesOneThatCannotBe)
{
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    Open();
    ASSERT_EQ(box_->PerfectGrid1->Rows(), 0);
    const fs::path missing = folder_ / "nowhere";
    const std::string missingText = missing.string();

    // A folder that is not there is refused with its name; the dialog
    // stays open with what was typed, which is then put right.
    bool stayedOpen = false;
    QString kept;
    WhenModalShows([&](QWidget* window) {
        auto* dialog = qobject_cast<TShareDriveAssignBox*>(window);
        ASSERT_NE(nullptr, dialog);
        dialog->cmbLetter->setCurrentText(QStringLiteral("Y:"));
        dialog->edtFolder->setText(QString::fromStdString(missingText));
        dialog->btnOK->click();
        stayedOpen = dialog->isVisible();
        kept = dialog->edtFolder->text();
        EXPECT_EQ(netdrive::RemotePath('Y'), "");
        dialog->edtFolder->setText(QString::fromStdString((folder_ / "share").string()));
        dialog->btnOK->click();
    });
    box_->btnMount->Click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept.toStdString(), missingText);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Text,
              "フォルダー「" + missingText + "」が見つかりません。\rフォルダー名を確かめて指定し直して下さい。");
    EXPECT_EQ(presenter.shown[0].Text.find("OS"), std::string::npos);
    EXPECT_EQ(netdrive::RemotePath('Y'), (folder_ / "share").string());
    EXPECT_EQ(box_->cmbDrive->currentText().toStdString(), "Y: (" + (folder_ / "share").string() + ")");
    EXPECT_EQ(FoldersShown(), QStringList{QStringLiteral("Y:/ledrixzaimu/sv0001")});

    // The letter is taken now: it is no longer offered, and a relative
    // folder or a file is refused for what it is.
    presenter.shown.clear();
    WhenModalShows([&](QWidget* window) {
        auto* dialog = qobject_cast<TShareDriveAssignBox*>(window);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(dialog->cmbLetter->findText(QStringLiteral("Y:")), -1);
        dialog->edtFolder->setText(QStringLiteral("share"));
        dialog->btnOK->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->btnCancel->click();
    });
    box_->btnMount->Click();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Text, "フォルダー「share」は「/」から始まるフォルダー名で指定して下さい。");
    EXPECT_EQ(ShareDriveRefusal('Y', (folder_ / "home").string()),
              "ドライブ Y: は既に割り当てられています。\r別のドライブを指定して下さい。");
    EXPECT_EQ(netdrive::RemotePath('Y'), (folder_ / "share").string());
}

// The details dialog's 「データの状態を回復する」 over an area whose data a
// program of another installation on this computer has open (its own
// engine, so only the data's lock tells of it): refused with the box
// naming the holder, the holder's mark and file as they were. Once that
// program has let the data go, the same recovery frees a mark it left.
TEST_F(ServerSentakuTest, TheDetailsRecoveryLeavesAnAreaAnotherProgramHolds)
{
    MapDrive();
    DataArea("sv0001", "株式会社青葉商事", "2024/04/01");
    const std::string area = (root_ / "sv0001").string();
    auto other = [&] {
        const ScopedEnv user("ISC_USER", dbtest::User);
        const ScopedEnv password("ISC_PASSWORD", dbtest::Password);
        return std::make_unique<testing_support::PeerProcess>(
            LEDRIX_DATA_OPEN_PEER,
            std::vector<std::string>{(folder_ / "other-home").string(), area, std::to_string(SystemDef.OPCODE)});
    }();
    ASSERT_EQ("open", other->ReadLine(std::chrono::seconds(60)));
    ASSERT_EQ(2, Status("sv0001"));
    struct stat before {};
    ASSERT_EQ(0, ::stat((area + "/qhacc.fdb").c_str(), &before));
    Open();
    // refused: the status box is expected after the dialog.
    const auto recover = [this](bool refused) {
        WhenModalShows([this, refused](QWidget* window) {
            auto* box = qobject_cast<TDataSyosaiInfoBox*>(window);
            ASSERT_NE(nullptr, box);
            ASSERT_TRUE(box->CanClearStatus());
            if (refused)
                dstest::AnswerBox(true, seen);
            box->cboxStatusClear->setChecked(true);
            box->btnOK->Click();
        });
        OnRow("sv0001");
        box_->btnDataInfo->Click();
    };
    recover(true);
    EXPECT_EQ(QStringLiteral("選択データの状態"), seen.caption);
    EXPECT_TRUE(seen.lines.contains(QStringLiteral("山田"))) << seen.lines.toStdString();
    EXPECT_EQ(2, Status("sv0001"));
    struct stat after {};
    ASSERT_EQ(0, ::stat((area + "/qhacc.fdb").c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino);
    ASSERT_TRUE(other->WriteLine("read"));
    EXPECT_EQ("read 株式会社青葉商事", other->ReadLine(std::chrono::seconds(60)));

    // Killed, the other program leaves its mark and takes its lock along.
    other->Signal(SIGKILL);
    other->Wait();
    other.reset();
    recover(false);
    EXPECT_EQ(1, Status("sv0001"));
}

}  // namespace
