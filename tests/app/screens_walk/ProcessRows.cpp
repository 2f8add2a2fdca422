// The rows of the process screens: the data selection in its processing
// kinds and its dialogs, the communication screens.

#include "ScreenRows.h"
#include "ScreenWorld.h"

#include "comm/relay/RelayAreaRows.h"
#include "comm/screens/RelayDifferenceWindows.h"
#include "comm/screens/TfmDataTusin.h"
#include "comm/screens/TfmHikakuMess2.h"
#include "comm/screens/TfmTusinSettiPas.h"
#include "comm/screens/TfmWaitMess.h"
#include "comm/screens/TfmWaitMess2.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/TDataListKensakuBox.h"
#include "dataselect/screens/TDataPlaceBox.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "dataselect/screens/TDataSyosaiInfoBox.h"
#include "dataselect/screens/TFileOperationBoxEx1.h"
#include "dataselect/screens/TServerSentakuBox.h"
#include "dataselect/screens/TWhichDataSetBox.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/ColourDefaults.h"
#include "controls/widgets/TxPlButton.h"
#include "platform/Registry.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/SampleRelayDifferences.h"

#include <QPlainTextEdit>
#include <QTableWidget>

namespace screenwalk {
namespace {

std::shared_ptr<void> PlainWorld()
{
    return std::make_shared<ScreenWorld>();
}

// A data list of a few rows over a real system database, the data folders
// under the home folder, one shared drive "Z" with one area.
class SelectionWorld final : public ScreenWorld {
public:
    // Builds the data list in a fresh work folder, points the "Z" drive's remote path into the
    // test root, makes the one area folder under that share, then adds the four list rows in array
    // order.
    SelectionWorld() : data_(dbtest::TestFirebird::Get().NewWorkFolder("screens-walk"))
    {
        namespace fs = std::filesystem;
        {
            // The inner braces end reg's lifetime right after the write, before any folder is
            // made.
            Registry reg(RootKey::HKEY_CURRENT_USER);
            reg.OpenKey("\\Network\\Z", true);
            reg.WriteString("RemotePath", (Root() / "share").string());
        }
        // Creates the share that RemotePath points at, with a single area folder under it;
        // create_directories also makes every missing parent.
        fs::create_directories(Root() / "share" / "ledrixzaimu" / "sv0001");
        // Three complete rows and a fourth whose code and name are empty, with its remaining
        // fields given explicitly instead of defaulted.
        const dstest::ListRow rows[] = {{1, "A0101", "株式会社青葉商事", 1, 15},
                                        {2, "M0201", "医療法人社団さくら会", 3, 15},
                                        {3, "P0301", "山田太郎（一般）", 2, 15},
                                        {4, "", "", 0, 0, 0, 0, 1, false}};
        for (const dstest::ListRow& row : rows)
            data_.AddRow(row);
    }
    // Only folder_ is removed here; the error_code overload of remove_all reports failure into
    // ignored, so a missing or locked folder never throws from the destructor.
    ~SelectionWorld() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    dstest::DataSentakuWorld& Data() { return data_; }

private:
    // Declared before data_, so by member order this folder is created before data_'s own work
    // folder.
    std::filesystem::path folder_ = dbtest::TestFirebird::Get().NewWorkFolder("screens-walk-data");
    dstest::DataSentakuWorld data_;
};

// Each call yields a new world, so every row that names this factory gets its own database rows,
// registry key and folders.
std::shared_ptr<void> MakeSelectionWorld()
{
    return std::make_shared<SelectionWorld>();
}

// Returns a raw box for the caller to hand to Own; the parameter lines are "Key=Value" strings,
// and PrepareSyoriType is called after SetParams so it runs with those lines in place.
TDataSentakuBox* SelectionBox(const TProcessParams& lines)
{
    auto* box = new TDataSentakuBox;
    box->KeepOnClose = true;
    box->SetParams(lines);
    box->PrepareSyoriType(true);
    return box;
}

// Used as a row's Shown step, so w is always the TDataSentakuBox that SelectionBox built; the grid
// takes focus before the cursor is moved.
void GridOnFirstRow(QWidget* w)
{
    auto* box = static_cast<TDataSentakuBox*>(w);
    box->PerfectGrid1->setFocus();
    box->PerfectGrid1->MoveCursor(1, 0);
}

// The communication screen's world: the colours a new operator starts
// with, and the relay's list as it came from the server.
class CommWorld final : public ScreenWorld {
public:
    // Resets the shared colour settings to their defaults so the screen starts from a new
    // operator's look, whatever an earlier row left in SystemDef.
    CommWorld()
    {
        SystemDef.ColHeaderColor = DefColHeaderColor;
        SystemDef.ClientColor = DefClientColor;
        SystemDef.ClientColor1 = DefClientColor1;
        SystemDef.ClientColor2 = DefClientColor2;
        SystemDef.ActiveColor = DefActiveColor;
        AccInf.CLOUD_LINE = 3;
    }
};

// Builds a fake server listing and loads it into the screen before PrepareSyoriType and
// FillAreaGrid run, so the grid is filled from this listing and not from a connection.
BuiltScreen CommScreen(int kind)
{
    comm::TRelayServerInfo info;
    // Only areas 0 and 2 are filled; area 1 keeps its default record between them.
    for (int i : {0, 2}) {
        comm::TRelayAreaRecord& r = info.Areas[static_cast<std::size_t>(i)];
        r.DataName = i == 0 ? "株式会社レドリクス商事" : "医療法人 さくら会";
        r.FiscalYear = "2024";
        r.PeriodStartText = "2024/04/01 00:00";
        r.PeriodEndText = "2025/03/31 00:00";
        r.SentAtText = "2024/05/06 07:08";
        r.ReceivedAtText = "-";
        r.Version = "1500";
        r.AreaStatus = "1";
    }
    // Created without a parent; kind becomes the single parameter line, e.g. 25 gives
    // "SyoriType=25".
    auto* screen = new TfmDataTusin(nullptr, {});
    screen->KeepOnClose = true;
    screen->SetParams({"SyoriType=" + std::to_string(kind)});
    screen->Relay().ServerInfo = info;
    screen->PrepareSyoriType();
    screen->FillAreaGrid();
    return Own(screen);
}

}  // namespace

// Rows are appended in a fixed order, and the two Skipped assignments below rely on positions in
// the vector.
std::vector<ScreenRow> ProcessRows()
{
    std::vector<ScreenRow> rows;
    rows.push_back({"DataSelection", MakeSelectionWorld,
                    [] {
                        return Own(SelectionBox({"SyoriType=0", "FormStyle=2"}));
                    },
                    GridOnFirstRow});
    rows.push_back({"DataSelectionForWizard", MakeSelectionWorld,
                    [] {
                        return Own(SelectionBox({"SyoriType=3", "JyokenSet=1", "DataType=-13", "CodeType=0",
                                                 "DataVerMajor=15", "FormStyle=2"}));
                    },
                    GridOnFirstRow});
    rows.push_back(
        {"DataSelectionCarrying", MakeSelectionWorld,
         [] {
             return Own(SelectionBox({"SyoriType=5", "OnlySA_Syori=Restore", "OnlySA_BackupPath=/tmp", "FormStyle=2"}));
         },
         GridOnFirstRow});
    // The selection box is shown first, then the question is built as its child; Own(question,
    // box) makes box the holder's top, so deleting box also frees the question through Qt's parent
    // ownership.
    rows.push_back({"QuestionOverDataSelection", MakeSelectionWorld, [] {
                        TDataSentakuBox* box = SelectionBox({"SyoriType=0", "FormStyle=2"});
                        box->show();
                        TMessage2InfoRec info;
                        InitMessage2Info(1, info);
                        info.Lines[0].Text = "データリストの更新を行います。よろしいですか？";
                        // The buttons are a bitmask, here Yes and No together.
                        info.Buttons = Msg2Bit(mb2Yes) | Msg2Bit(mb2No);
                        auto* question = new TMessageBox2(box);
                        question->SetupMessage(info);
                        return Own(question, box);
                    }});
    // DriveLetter "Z" matches the Network\Z key that SelectionWorld writes.
    rows.push_back({"SharedDataSelection", MakeSelectionWorld,
                    [] {
                        auto* box = new TServerSentakuBox;
                        box->KeepOnClose = true;
                        box->DriveLetter = "Z";
                        box->SetServerSentakuMode(1);
                        return Own(box);
                    },
                    [](QWidget* w) { static_cast<TServerSentakuBox*>(w)->PerfectGrid1->setFocus(); }});
    rows.push_back({"SearchConditions", MakeSelectionWorld, [] {
                        auto* search = new TDataListKensakuBox;
                        search->KeepOnClose = true;
                        search->Record.DATATYPE = 3;
                        search->Record.DATACODE = "M02";
                        search->SetDataListKensakuMode(1);
                        return Own(search);
                    }});
    // The details point at the data folder under the home folder, and the shown name is copied
    // from the record's ENTTEXT.
    rows.push_back({"DataDetails", MakeSelectionWorld, [] {
                        auto* details = new TDataSyosaiInfoBox;
                        details->KeepOnClose = true;
                        details->Row.REC = 1;
                        details->Row.ENTTEXT = "株式会社青葉商事";
                        details->Row.SHOUGOU = "株式会社青葉商事";
                        details->DataPath = SystemDef.HomeDir + "/data/0001";
                        details->DisplayName = details->Row.ENTTEXT;
                        details->SetDataSyosaiMode(1);
                        return Own(details);
                    }});
    rows.push_back({"DataPlaces", MakeSelectionWorld, [] {
                        auto* places = new TDataPlaceBox;
                        places->KeepOnClose = true;
                        places->SetDataPlaceMode(1);
                        return Own(places);
                    }});
    // Needs no database, so the plain world suffices; the folder history is read from history.ini
    // in the home folder under the DataBackFolder section.
    rows.push_back({"BackupLocation", PlainWorld, [] {
                        auto* box = new TFileOperationBoxEx1;
                        box->KeepOnClose = true;
                        box->OperationKind = 2;
                        box->UseHistory = 1;
                        box->IniFolder = SystemDef.HomeDir;
                        box->IniFileName = "history.ini";
                        box->IniSection = "DataBackFolder";
                        box->DialogCaption = "データのバックアップ";
                        box->MainMessage = "バックアップ先の場所を指定して下さい。";
                        box->LocationCaption = "保存先の場所:";
                        box->DefaultFolder = SystemDef.HomeDir;
                        box->Setup(1);
                        return Own(box);
                    }});
    rows.push_back({"WhichDataSet", PlainWorld, [] {
                        auto* which = new TWhichDataSetBox;
                        which->KeepOnClose = true;
                        which->TakenOut = 1;
                        which->SetWhichDataSetMode(1);
                        return Own(which);
                    }});
    // Produces two rows from one lambda pair; kind is captured by value so each row builds its own
    // kind, and the world lambda converts shared_ptr<CommWorld> to shared_ptr<void>.
    for (int kind : {1, 25})
        rows.push_back({kind == 1 ? "Communication" : "CommunicationCloud",
                        [] { return std::shared_ptr<void>(std::make_shared<CommWorld>()); },
                        [kind] { return CommScreen(kind); }});
    // The areas come from the relay server: without a connection there is
    // no chosen area to delete or act on, and no help file is installed.
    rows[rows.size() - 2].Skipped = {"F1:ヘルプ", "F5:ﾃﾞｰﾀ削除", "F12:実  行"};
    // rows.back() is the cloud row (kind 25) and the one before it is the plain row (kind 1) only
    // because nothing is pushed between the loop and these two assignments.
    rows.back().Skipped = {"F5: 削除"};
    // Unlike most rows, this window gets no KeepOnClose.
    rows.push_back({"CommunicationDiffers", PlainWorld, [] { return Own(new TfmHikakuMess2); }});
    // The cash-book folders' windows, with every item that can differ.
    const auto differences = dbtest::SampleRelayDifferences;
    // Each build calls differences for a fresh set; release() takes the window out of the returned
    // holder so that Own alone frees it.
    rows.push_back({"CashBookOverwrite", PlainWorld,
                    [differences] { return Own(NewOverwriteWindow(nullptr, differences()).release()); }});
    rows.push_back({"CashBookRefusal", PlainWorld,
                    [differences] { return Own(NewReceiveRefusalWindow(nullptr, differences(), true).release()); }});
    // Password and Period are cleared from this row's copy before the window is built, so it shows
    // the remaining differences only.
    rows.push_back({"CashBookOtherName", PlainWorld, [differences] {
                        comm::TRelayFolderDifferences d = differences();
                        d.Password = d.Period = false;
                        return Own(NewOtherNameWindow(nullptr, d).release());
                    }});
    rows.push_back({"CommunicationPassword", PlainWorld, [] {
                        auto* password = new TfmTusinSettiPas;
                        password->KeepOnClose = true;
                        return Own(password);
                    }});
    // One step is marked Done and the next Running, so the window is walked mid-progress rather
    // than in its opening state.
    rows.push_back({"CommunicationWait", PlainWorld, [] {
                        auto* wait = new TfmWaitMess;
                        wait->UseSendTexts(false);
                        wait->Step(1, comm::TProgressStep::Done);
                        wait->Step(2, comm::TProgressStep::Running);
                        return Own(wait);
                    }});
    // Shown in its opening state, with the receive texts switched off.
    rows.push_back({"CommunicationWait2", PlainWorld, [] {
                        auto* wait = new TfmWaitMess2;
                        wait->UseReceiveTexts(false);
                        return Own(wait);
                    }});
    return rows;
}

}  // namespace screenwalk
