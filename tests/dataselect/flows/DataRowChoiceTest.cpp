// Choosing a row of the selection screen, per kind of work, over test
// implementations of the rows, the screen and the program: what is chosen,
// what is refused and with which message. The row's folder is a real
// folder that holds a data file or not.

#include "dataselect/flows/DataRowChoice.h"

#include "DataSentakuTestDoubles.h"
#include "foundation/hooks/HostHooks.h"
#include "support/RecordingMessagePresenter.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// WithData writes a qhacc.fdb file into the row's folder before the run. Empty leaves the folder
// that SetUp made with nothing in it.
enum class Folder { WithData, Empty };
// NotTaken sets the row's NETDRIVE to 1, and None leaves it at 0; the shared_not_taken case
// expects the message asking for the share to be taken first.
enum class Share { None, NotTaken };
// Where the program's open data is, against the row's folder.
// NothingOpen: no data open; FolderOnly: a folder kept without its
// registered path (an earlier choice cancelled); Trailing: local data
// registered with a trailing separator.
enum class OpenData { Elsewhere, ThisRow, SharedElsewhere, NothingOpen, FolderOnly, Trailing };

// One row of the table: first the inputs set on the request, the program facts and the row, then
// the expected outcome. The cases use designated initializers, which must follow this member
// order. Fields a case leaves out keep these defaults, so each case names only what differs.
struct RowChoiceCase {
    const char* name;
    TSyoriType kind;
    Folder folder;
    Share share = Share::None;
    // Copied into the program's AutoShareData. With 1, an unshared row with an empty folder is
    // still chosen.
    std::int32_t autoShare = 0;
    bool updateForbidden = false;
    // The default keeps data open in the sibling folder 0002, registered under that same local
    // path.
    OpenData open = OpenData::Elsewhere;
    std::uint8_t carryMode = 0;
    // Queued both on the screen and on the message presenter, so whichever of them asks the first
    // question gets this answer.
    TModalResult answer = mrOk;  // the first box's answer
    // Expected.
    TRowChoice result;
    // Expected when the program's chosenData is set; its first member must then equal the row's
    // data path.
    bool dataChosen = false;
    // Expected when the program's chosenPlace is set; it must then read "PATH1=" plus the row's
    // data path, a carriage return, and "PATH2=" plus the row's PASNAME.
    bool placeChosen = false;
    // An empty text means no plain message may be shown at all; otherwise one shown message must
    // contain this text.
    const char* message = "";    // a plain message shown, in part
    // -1 means no rich box may appear. Otherwise exactly one must appear with this MessageId; the
    // update-forbidden cases expect 0x1011.
    std::int32_t message2 = -1;  // the id of a rich box shown; 0 one without id
};

// Lets Google Test name a failing case by its name instead of dumping its bytes.
void PrintTo(const RowChoiceCase& c, std::ostream* out)
{
    *out << c.name;
}

// The question the flow asks when an empty row is chosen; the empty_no_new_data case answers mrNo
// and expects the row to stay.
constexpr const char* NewDataQuestion = "新規にデータを作成しますか？";

// Each test gets its own root folder with data/0001 already made, so the row's folder exists even
// in the Empty cases.
class DataRowChoiceTest : public ::testing::TestWithParam<RowChoiceCase> {
protected:
    void SetUp() override
    {
        root_ = testsupport::MakeUniqueFolder("row-choice");
        fs::create_directories(root_ / "data" / "0001");
    }
    // Removes the root with everything in it, including any qhacc.fdb the test wrote.
    void TearDown() override { fs::remove_all(root_); }

    // The row's folder, used both as the row's PASNAME and as the path expected to be chosen.
    std::string RowFolder() const { return (root_ / "data" / "0001").string(); }

    fs::path root_;
};

// Builds a single row from the case, runs the choice on row 0, and checks the result, the chosen
// data or place, and which messages appeared.
TEST_P(DataRowChoiceTest, ChoosesOrRefusesAsTheKindAsks)
{
    const RowChoiceCase& c = GetParam();
    // A qhacc.fdb file is what makes the folder count as holding data.
    if (c.folder == Folder::WithData)
        std::ofstream(fs::path(RowFolder()) / "qhacc.fdb") << "data";

    flowtest::TestSelection s;
    s.request.SyoriType = c.kind;
    // The carry mode only matters to the Carry kind; carry_out_of_empty uses 0 and expects the
    // message that the place holds no data.
    s.request.CarryMode = c.carryMode;
    s.program.facts.AutoShareData = c.autoShare;
    s.program.facts.SysDir = root_.string();
    const std::string registered = c.open == OpenData::SharedElsewhere ? RowFolder() : "//share/0001";
    // Sets where the program's open data is, through its open folder (DataDir) and its registered
    // path (DataPathRegistered).
    switch (c.open) {
    // Both paths are the local folder 0002, so open data that is not shared raises no question.
    case OpenData::Elsewhere:
        s.program.facts.DataDir = s.program.facts.DataPathRegistered = (root_ / "data" / "0002").string();
        break;
    // The open data is the row's own folder, which the place_open_data case refuses with
    // "現在選択中のデータです。".
    case OpenData::ThisRow:
        s.program.facts.DataDir = s.program.facts.DataPathRegistered = RowFolder();
        break;
    // The open local folder 0002 is registered under a share-style path. This makes EmptyPlace
    // show the rich box without an id, whose answer decides between Chosen and Stay.
    case OpenData::SharedElsewhere:
        s.program.facts.DataDir = (root_ / "data" / "0002").string();
        s.program.facts.DataPathRegistered = "//share/0002";
        break;
    // Both paths stay empty.
    case OpenData::NothingOpen:
        break;
    // A folder without a registered path, so there is no share to ask about.
    case OpenData::FolderOnly:
        s.program.facts.DataDir = (root_ / "data" / "0002").string();
        break;
    // For example, ".../data/0002" is registered as ".../data/0002/". The
    // place_local_open_trailing_separator case expects this to count as unshared, so there is no
    // question even though the answer would cancel.
    case OpenData::Trailing:
        s.program.facts.DataDir = (root_ / "data" / "0002").string();
        s.program.facts.DataPathRegistered = s.program.facts.DataDir + "/";
        break;
    }
    flowtest::TestRows::Row row;
    row.Entry.Data.REC = 1;
    row.Entry.Data.ENTTEXT = "青葉商事";
    row.Entry.Data.PASNAME = c.open == OpenData::SharedElsewhere ? registered : RowFolder();
    row.Entry.Data.NETDRIVE = c.share == Share::NotTaken ? 1 : 0;
    // Choose and ChooseAtStart refuse such a row with box 0x1011, while ChooseOnly takes it all
    // the same.
    row.UpdateForbidden = c.updateForbidden;
    s.rows.rows.push_back(row);
    s.screen.answers.push_back(c.answer);
    // Plain messages are checked through this object's shown list and Shows; rich boxes are
    // checked through s.screen.messages.
    RecordingMessagePresenter messages;
    messages.answers.push_back(c.answer);
    // Read before the run, because this is the path a choice is expected to report.
    const std::string rowFolder = s.rows.RowDataPath(0);

    EXPECT_EQ(c.result, TDataRowChoice(s.context).Run(0));

    // The value is looked at only when present, so a wrong expectation shows up as a failure and
    // never as a dereference of an empty optional.
    EXPECT_EQ(c.dataChosen, s.program.chosenData.has_value());
    if (c.dataChosen && s.program.chosenData) {
        EXPECT_EQ(rowFolder, s.program.chosenData->first);
    }
    EXPECT_EQ(c.placeChosen, s.program.chosenPlace.has_value());
    if (c.placeChosen && s.program.chosenPlace) {
        EXPECT_EQ("PATH1=" + rowFolder + "\rPATH2=" + row.Entry.Data.PASNAME, *s.program.chosenPlace);
    }
    // A non-empty expected text requires a message containing it.
    if (*c.message) {
        EXPECT_TRUE(messages.Shows(c.message)) << "no message with: " << c.message;
    } else {
        // The streamed front() is evaluated only when the expectation fails, that is, when the
        // list is not empty.
        EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().Text;
    }
    if (c.message2 >= 0) {
        // ASSERT stops the test before front() can be reached on an empty list.
        ASSERT_EQ(1u, s.screen.messages.size());
        EXPECT_EQ(c.message2, s.screen.messages.front().MessageId);
    } else {
        EXPECT_TRUE(s.screen.messages.empty());
    }
    // A choice that is not made leaves no path behind for the screen.
    if (c.result == TRowChoice::Stay) {
        EXPECT_TRUE(s.chosen.Path.empty());
    }
}

using K = TSyoriType;
using R = TRowChoice;

// The lambda at the end turns each case's name into the test's suffix, so names must be unique and
// made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DataRowChoiceTest,
                         ::testing::Values(RowChoiceCase{.name = "choose_data",
                                                         .kind = K::Choose,
                                                         .folder = Folder::WithData,
                                                         .result = R::Chosen,
                                                         .dataChosen = true},
                                           RowChoiceCase{.name = "wizard_data",
                                                         .kind = K::ChooseOnly,
                                                         .folder = Folder::WithData,
                                                         .result = R::Chosen,
                                                         .dataChosen = true},
                                           RowChoiceCase{.name = "start_update_forbidden",
                                                         .kind = K::ChooseAtStart,
                                                         .folder = Folder::WithData,
                                                         .updateForbidden = true,
                                                         .result = R::Stay,
                                                         .message2 = 0x1011},
                                           RowChoiceCase{.name = "choose_update_forbidden",
                                                         .kind = K::Choose,
                                                         .folder = Folder::WithData,
                                                         .updateForbidden = true,
                                                         .result = R::Stay,
                                                         .message2 = 0x1011},
                                           RowChoiceCase{.name = "wizard_update_forbidden",
                                                         .kind = K::ChooseOnly,
                                                         .folder = Folder::WithData,
                                                         .updateForbidden = true,
                                                         .result = R::Chosen,
                                                         .dataChosen = true},
                                           RowChoiceCase{.name = "shared_not_taken",
                                                         .kind = K::Choose,
                                                         .folder = Folder::WithData,
                                                         .share = Share::NotTaken,
                                                         .result = R::Stay,
                                                         .message = "共有取得を実行してから"},
                                           // Automatic sharing takes the data on the way: there is nothing
                                           // local to check yet.
                                           RowChoiceCase{.name = "shared_auto",
                                                         .kind = K::Choose,
                                                         .folder = Folder::Empty,
                                                         .share = Share::NotTaken,
                                                         .autoShare = 1,
                                                         .result = R::Chosen,
                                                         .dataChosen = true},
                                           RowChoiceCase{.name = "empty_no_new_data",
                                                         .kind = K::Choose,
                                                         .folder = Folder::Empty,
                                                         .answer = mrNo,
                                                         .result = R::Stay,
                                                         .message = NewDataQuestion},
                                           RowChoiceCase{.name = "carry_out_of_empty",
                                                         .kind = K::Carry,
                                                         .folder = Folder::Empty,
                                                         .carryMode = 0,
                                                         .result = R::Stay,
                                                         .message = "この場所にはデータがありません。"},
                                           RowChoiceCase{.name = "plain_place_empty",
                                                         .kind = K::PlainEmptyPlace,
                                                         .folder = Folder::Empty,
                                                         .result = R::Chosen,
                                                         .placeChosen = true},
                                           RowChoiceCase{.name = "plain_place_with_data",
                                                         .kind = K::PlainEmptyPlace,
                                                         .folder = Folder::WithData,
                                                         .result = R::Stay,
                                                         .message = "既にデータが存在します。"},
                                           RowChoiceCase{.name = "place_open_data",
                                                         .kind = K::EmptyPlace,
                                                         .folder = Folder::Empty,
                                                         .open = OpenData::ThisRow,
                                                         .result = R::Stay,
                                                         .message = "現在選択中のデータです。"},
                                           RowChoiceCase{.name = "place_local_for_shared_agreed",
                                                         .kind = K::EmptyPlace,
                                                         .folder = Folder::Empty,
                                                         .open = OpenData::SharedElsewhere,
                                                         .answer = mrOk,
                                                         .result = R::Chosen,
                                                         .placeChosen = true,
                                                         .message2 = 0},
                                           RowChoiceCase{.name = "place_local_for_shared_cancelled",
                                                         .kind = K::EmptyPlace,
                                                         .folder = Folder::Empty,
                                                         .open = OpenData::SharedElsewhere,
                                                         .answer = mrCancel,
                                                         .result = R::Stay,
                                                         .message2 = 0},
                                           // Open data that is not shared asks nothing.
                                           RowChoiceCase{.name = "place_local_nothing_open",
                                                         .kind = K::EmptyPlace,
                                                         .folder = Folder::Empty,
                                                         .open = OpenData::NothingOpen,
                                                         .answer = mrCancel,
                                                         .result = R::Chosen,
                                                         .placeChosen = true},
                                           RowChoiceCase{.name = "place_local_open_folder_only",
                                                         .kind = K::EmptyPlace,
                                                         .folder = Folder::Empty,
                                                         .open = OpenData::FolderOnly,
                                                         .answer = mrCancel,
                                                         .result = R::Chosen,
                                                         .placeChosen = true},
                                           RowChoiceCase{.name = "place_local_open_trailing_separator",
                                                         .kind = K::EmptyPlace,
                                                         .folder = Folder::Empty,
                                                         .open = OpenData::Trailing,
                                                         .answer = mrCancel,
                                                         .result = R::Chosen,
                                                         .placeChosen = true},
                                           // The plain kind has no sharing rules: no question.
                                           RowChoiceCase{.name = "plain_place_local_for_shared",
                                                         .kind = K::PlainEmptyPlace,
                                                         .folder = Folder::Empty,
                                                         .open = OpenData::SharedElsewhere,
                                                         .answer = mrCancel,
                                                         .result = R::Chosen,
                                                         .placeChosen = true}),
                         [](const ::testing::TestParamInfo<RowChoiceCase>& info) {
                             return std::string(info.param.name);
                         });

// A folder whose information cannot be read is judged by the data check:
// found damaged, the row is refused and marked, and stays so.
TEST_F(DataRowChoiceTest, DataTheCheckFindsDamagedIsRefusedAndItsRowMarked)
{
    // qhacc.ini is made as a directory, so the folder's information file cannot be read and the
    // program's data check decides instead.
    std::ofstream(fs::path(RowFolder()) / "qhacc.fdb") << "data";
    fs::create_directories(fs::path(RowFolder()) / "qhacc.ini");
    flowtest::TestSelection s;
    s.request.SyoriType = TSyoriType::Choose;
    s.program.facts.SysDir = root_.string();
    s.program.company.dataCheckAnswer = DataCheckDamaged;
    flowtest::TestRows::Row row;
    row.Entry.Data.REC = 1;
    row.Entry.Data.ENTTEXT = "青葉商事";
    row.Entry.Data.PASNAME = RowFolder();
    s.rows.rows.push_back(row);
    RecordingMessagePresenter messages;

    EXPECT_EQ(TRowChoice::Stay, TDataRowChoice(s.context).Run(0));

    // The check ran exactly once, on the row's folder.
    EXPECT_EQ(std::vector<std::string>{RowFolder()}, s.program.company.checked);
    EXPECT_FALSE(s.program.chosenData.has_value());
    EXPECT_TRUE(s.chosen.Path.empty());
    // DATA_STATUS 1 marks the row, and the screen rows record index 0 as damaged.
    EXPECT_EQ(1, s.rows.rows[0].Entry.Data.DATA_STATUS);
    ASSERT_FALSE(s.rows.damaged.empty());
    EXPECT_EQ(0, s.rows.damaged.front());
}

// With no rows, index 0 and index -1 both yield NoRow and nothing is chosen.
TEST(DataRowChoiceNoRow, ARowOutsideTheListChoosesNothing)
{
    flowtest::TestSelection s;
    EXPECT_EQ(TRowChoice::NoRow, TDataRowChoice(s.context).Run(0));
    EXPECT_EQ(TRowChoice::NoRow, TDataRowChoice(s.context).Run(-1));
    EXPECT_FALSE(s.program.chosenData);
}

}  // namespace
