// Every step of the data selection that copies a data set, run onto a full
// disk: the first thing the operator reads is why, in the program's words,
// and the data is as it was. The full disk is a small tmpfs, filled up to a
// little less than one data set, in a mount namespace of the test's own:
// each case runs again in a child process that lives in a private namespace
// from its start (support/PrivateMountsRun.h), so nothing outside it sees
// the mount. The child builds its screen and databases anew, which takes a
// few seconds a case.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"
#include "support/InterruptedSteps.h"
#include "support/PrivateMountsRun.h"

#include <QPlainTextEdit>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dstest::Aoba;

constexpr const char* InPrivateMounts = "LEDRIX_TEST_FULL_DISK";
constexpr int ChildSeconds = 300;
constexpr const char* FullDisk = "ディスクの空き容量が足りません。";
// What the full disk keeps free: room for the small files the steps write
// on the way (a data folder's state), never for a data set.
constexpr std::uintmax_t LeftFree = 256 * 1024;

class DataSentakuFullDiskTest;

// Which folder lies on the full disk.
enum class TFull { DataPlace, CarryFolder };

struct TStepCase {
    const char* name;
    TFull full;
    // Whether row 1's backup lies in the carry folder before the disk fills.
    bool backupFirst;
    std::function<void(DataSentakuFullDiskTest&)> run;
    // Whether an older backup, smaller than the new one, lies in the carry
    // folder: even with its room freed the new one does not fit.
    bool oldBackup = false;
    // Whether row 1's data came without its information file (the database
    // copied in by hand and registered), which the step must write.
    bool withoutIni = false;
    // What the full disk keeps free.
    std::uintmax_t leftFree = LeftFree;
};

// A case as a failure names it.
void PrintTo(const TStepCase& step, std::ostream* out)
{
    *out << step.name;
}

class DataSentakuFullDiskTest : public dstest::MaintenanceScreenTest, public testing::WithParamInterface<TStepCase> {
public:
    using MaintenanceScreenTest::AnswerLocation;
    using MaintenanceScreenTest::Choose;
    using MaintenanceScreenTest::Open;
    using MaintenanceScreenTest::OpenMaintenance;
    using MaintenanceScreenTest::Press;
    std::string CarryFolder() const { return Carry(); }

protected:
    std::string DataPlace() const { return (folder_ / "home" / "data").string(); }

    // Mounts a small tmpfs at the folder; false (with the reason in the
    // skip file) where none can be mounted.
    bool MountSmallDisk(const std::string& folder, const char* skipFile)
    {
        fs::create_directories(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=96m") == 0)
            return true;
        std::ofstream(skipFile) << "no tmpfs could be mounted here: " << std::strerror(errno);
        return false;
    }
    // Fills the disk the folder lies on up to leftFree.
    static void FillUp(const std::string& folder, std::uintmax_t leftFree)
    {
        struct statvfs disk {};
        ASSERT_EQ(0, ::statvfs(folder.c_str(), &disk));
        const std::uintmax_t free = std::uintmax_t{disk.f_bavail} * disk.f_frsize;
        ASSERT_GT(free, leftFree);
        const std::string filler = folder + "/filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_LE(0, fd);
        const int filled = ::posix_fallocate(fd, 0, static_cast<off_t>(free - leftFree));
        ::close(fd);
        ASSERT_EQ(0, filled);
    }
};

TEST_P(DataSentakuFullDiskTest, TheStepSaysTheDiskIsFullFirstAndKeepsTheData)
{
    const char* skipFile = std::getenv(InPrivateMounts);
    if (!skipFile) {
        const std::string reasons = (folder_ / "skip.txt").string();
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                                 std::string(".") + testing::UnitTest::GetInstance()->current_test_info()->name();
        const int status = mounttest::RunFilteredInPrivateMounts(name, InPrivateMounts, reasons, ChildSeconds);
        if (fs::exists(reasons)) {
            std::ifstream in(reasons);
            GTEST_SKIP() << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_EQ(0, status) << "the case in a private mount namespace failed (its output is above)";
        return;
    }
    const TStepCase& step = GetParam();
    const std::string fullFolder = step.full == TFull::DataPlace ? DataPlace() : Carry();
    if (!MountSmallDisk(fullFolder, skipFile))
        GTEST_SKIP();
    DataRow(1, Aoba);
    BlankRow(2);
    if (step.backupFirst)
        SaveToCarry(1);
    const std::uintmax_t dataSize = fs::file_size(Folder(1) + "/qhacc.fdb");
    ASSERT_GT(dataSize, 4 * LeftFree) << "the data set must not fit in what the full disk keeps free";
    const ino_t data = steptest::InodeOf(Folder(1) + "/qhacc.fdb");
    const std::string oldBackup = "an older backup of the data set";
    if (step.oldBackup)
        std::ofstream(Carry() + "/qhacc.fbk", std::ios::binary) << oldBackup;
    if (step.withoutIni)
        fs::remove(Folder(1) + "/qhacc.ini");
    FillUp(fullFolder, step.leftFree);

    step.run(*this);

    // The question whether to replace the old backup comes before the save.
    std::erase_if(presenter.shown, [](const TUserMessage& m) { return m.Type == TMsgDlgType::mtConfirmation; });
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_TRUE(presenter.shown[0].Text.starts_with(std::string(FullDisk) + "\r")) << presenter.shown[0].Text;
    if (step.oldBackup) {
        std::ifstream in(Carry() + "/qhacc.fbk", std::ios::binary);
        EXPECT_EQ(oldBackup, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))
            << "the old backup stays until a new one stands whole";
    }
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(1)));
    EXPECT_EQ(data, steptest::InodeOf(Folder(1) + "/qhacc.fdb"));
    if (step.withoutIni) {
        EXPECT_FALSE(fs::exists(Folder(1) + "/qhacc.ini"));
    } else {
        EXPECT_EQ(1, StatusOf(Folder(1)));
    }
    EXPECT_FALSE(fs::exists(Folder(2) + "/qhacc.fdb")) << "the blank row stays blank";
    if (!step.backupFirst && !step.oldBackup) {
        EXPECT_FALSE(fs::exists(Carry() + "/qhacc.fbk")) << "no partial backup is left";
    }
    // The row the step ended on shows its keys and hint as it does when the
    // cursor comes back to it.
    TPerfectGrid* grid = form_->PerfectGrid1;
    const int ended = grid->CurRow();
    const auto shown = [&] {
        std::vector<std::string> keys;
        for (const TxPlButton* key : {form_->F2, form_->F3, form_->F4, form_->F5, form_->F6, form_->F7, form_->F12})
            keys.push_back(key->CaptionA().Caption.toStdString() + (key->isEnabled() ? " lit" : " grey"));
        keys.push_back(form_->HintArea->toPlainText().toStdString());
        return keys;
    };
    const std::vector<std::string> afterStep = shown();
    QTest::keyClick(grid, ended == 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(grid, ended == 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(ended, grid->CurRow());
    EXPECT_EQ(shown(), afterStep);
    form_.reset();
    ::umount2(fullFolder.c_str(), MNT_DETACH);
}

const TStepCase Steps[] = {
    {"Paste", TFull::DataPlace, false,
     [](DataSentakuFullDiskTest& t) {
         t.OpenMaintenance();
         t.Press(1, Qt::Key_F2);
         t.Press(2, Qt::Key_F2);
     }},
    {"Save", TFull::CarryFolder, false,
     [](DataSentakuFullDiskTest& t) {
         t.OpenMaintenance();
         t.AnswerLocation(t.CarryFolder());
         t.Press(1, Qt::Key_F6);
     }},
    {"Restore", TFull::DataPlace, true,
     [](DataSentakuFullDiskTest& t) {
         t.OpenMaintenance();
         t.AnswerLocation(t.CarryFolder());
         t.Press(1, Qt::Key_F7);
     }},
    {"CarryOut", TFull::CarryFolder, false,
     [](DataSentakuFullDiskTest& t) {
         t.Open("Backup", t.CarryFolder());
         EXPECT_EQ(0, t.Choose(1));
     }},
    {"Receive", TFull::DataPlace, true,
     [](DataSentakuFullDiskTest& t) {
         t.Open("Restore", t.CarryFolder());
         EXPECT_EQ(0, t.Choose(1));
     }},
    {"SaveOverOldBackup", TFull::CarryFolder, false,
     [](DataSentakuFullDiskTest& t) {
         t.OpenMaintenance();
         t.AnswerLocation(t.CarryFolder());
         t.Press(1, Qt::Key_F6);
     },
     true},
    {"CarryOutOverOldBackup", TFull::CarryFolder, false,
     [](DataSentakuFullDiskTest& t) {
         t.Open("Backup", t.CarryFolder());
         EXPECT_EQ(0, t.Choose(1));
     },
     true},
    // Not a byte left: the copy's first step, writing the source's missing
    // information file, already fails.
    {"PasteFromDataWithoutItsIni", TFull::DataPlace, false,
     [](DataSentakuFullDiskTest& t) {
         t.OpenMaintenance();
         t.Press(1, Qt::Key_F2);
         t.Press(2, Qt::Key_F2);
     },
     false, true, 0},
    // Over data that came without its information file (the own-books
    // steps leave it so), the restore's first step, writing its state,
    // already fails.
    {"RestoreOverDataWithoutItsIni", TFull::DataPlace, true,
     [](DataSentakuFullDiskTest& t) {
         t.OpenMaintenance();
         t.AnswerLocation(t.CarryFolder());
         t.Press(1, Qt::Key_F7);
     },
     false, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Steps, DataSentakuFullDiskTest, testing::ValuesIn(Steps),
                         [](const testing::TestParamInfo<TStepCase>& info) { return std::string(info.param.name); });

}  // namespace
