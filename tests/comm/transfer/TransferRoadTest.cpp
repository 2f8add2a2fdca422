// The transfer road through the real FTP server: the round trip, the
// rollback of a put the sizes contradict, the refusals with their messages,
// and the work folders left empty and private whichever way a road ends.

#include "comm/archive/FileCipher.h"
#include "comm/archive/LzhArchive.h"
#include "comm/transfer/TransferRoad.h"
#include "comm/transfer/TransferMessages.h"
#include "comm/support/CommServersTest.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>
#include <sys/stat.h>

using namespace comm;

namespace {

const std::string& kCommId = kServersCommId;
const std::string kBackupBytes = "backup of the company data " + std::string(100000, 'q') + "\x01\x02";

class TransferRoadTest : public CommServersTest {
protected:
    TRoadRequest Request(int folder = 1) const
    {
        TRoadRequest r;
        r.WorkFolder = work_.Path();
        r.Names = RelayTransferNames("qhacc.fbk");
        r.FolderNumber = folder;
        r.Password = "pw12AB";
        r.Ftp = {servers_->FtpHost(), kCommId, "ftp-secret", 5};
        return r;
    }

    TRoadHooks Hooks(const std::string& bytes = kBackupBytes)
    {
        TRoadHooks h;
        h.BackupDataForSend = [bytes](const std::string& path) {
            WriteFileBytes(path, bytes);
            return true;
        };
        h.RestoreReceivedData = [this](const std::string& path) {
            restored_ = ReadFileBytes(path);
            return true;
        };
        h.Progress = [this](int line, TProgressStep step) {
            progress_ += std::to_string(line) + (step == TProgressStep::Done ? "d " : "r ");
        };
        h.CloseProgressDialog = [this] { ++closed_; };
        return h;
    }

    std::string Remote(int folder, const std::string& name) const
    {
        char code[3];
        std::snprintf(code, sizeof code, "%02d", folder);
        return servers_->FtpRoot() + "/" + kCommId + "/" + code + "/" + name;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : messages_.shown)
            texts.push_back(m.Text);
        return texts;
    }

    // Nothing of a road stays behind, and its folder is the user's alone.
    // No folder of the road is left in the work folder.
    void ExpectEmptyPrivate(const std::string& sub) const
    {
        for (const std::string& entry : FolderEntries(work_.Path()))
            EXPECT_NE(0u, entry.rfind(sub + "-", 0)) << entry;
    }
    // The road's folder as the backup hook sees it: new, private, and
    // named so that nobody can take it first.
    void ExpectPrivateRoadFolder(const std::string& backupPath, const std::string& sub) const
    {
        const std::filesystem::path folder = std::filesystem::path(backupPath).parent_path();
        EXPECT_EQ(work_.Path(), folder.parent_path().string());
        EXPECT_EQ(0u, folder.filename().string().rfind(sub + "-", 0)) << folder;
        EXPECT_GT(folder.filename().string().size(), sub.size() + 1) << folder;
        struct stat info {};
        ASSERT_EQ(0, ::stat(folder.c_str(), &info));
        EXPECT_EQ(0700u, info.st_mode & 0777u) << folder;
    }

    TempFolder work_;
    RecordingMessagePresenter messages_;
    std::string restored_;
    std::string progress_;
    int closed_ = 0;
};

TEST_F(TransferRoadTest, SendThenReceiveGivesTheSameBackupAndLeavesNothingBehind)
{
    bool completed = false;
    TRoadHooks hooks = Hooks();
    hooks.Complete = [&] { return completed = true; };
    ASSERT_TRUE(RunSendRoad(Request(10), hooks));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(FileExists(Remote(10, "qhacc.wen")));
    EXPECT_EQ(std::string::npos, ReadFileBytes(Remote(10, "qhacc.wen")).find("backup of the company"));
    EXPECT_EQ("1d 2r 2d 3r 3d 4r ", progress_);
    ExpectEmptyPrivate("ComS");

    progress_.clear();
    ASSERT_TRUE(RunReceiveRoad(Request(10), Hooks()));
    EXPECT_EQ(kBackupBytes, restored_);
    EXPECT_EQ("1d 2r 2d 3r 3d 4r 4d ", progress_);
    ExpectEmptyPrivate("ComR");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(TransferRoadTest, ASecondSendReplacesTheFileAndKeepsNoBak)
{
    ASSERT_TRUE(RunSendRoad(Request(2), Hooks("first")));
    const std::string first = ReadFileBytes(Remote(2, "qhacc.wen"));
    ASSERT_TRUE(RunSendRoad(Request(2), Hooks("second, longer")));
    EXPECT_NE(first, ReadFileBytes(Remote(2, "qhacc.wen")));
    EXPECT_FALSE(FileExists(Remote(2, "qhacc.wenbak")));
    EXPECT_FALSE(FileExists(Remote(2, "qhacc.wenpart")));
    ASSERT_TRUE(RunReceiveRoad(Request(2), Hooks()));
    EXPECT_EQ("second, longer", restored_);
}

TEST_F(TransferRoadTest, APutTheSizesContradictIsRolledBackToThePreviousFile)
{
    ASSERT_TRUE(RunSendRoad(Request(3), Hooks("previous data")));
    const std::string previous = ReadFileBytes(Remote(3, "qhacc.wen"));

    TRoadHooks hooks = Hooks("new data");
    // Between the put and the size check (the fourth pause) something else
    // grows the uploaded file.
    int pauses = 0;
    hooks.Pause = [&] {
        if (++pauses == 4)
            WriteFileBytes(Remote(3, "qhacc.wenpart"), ReadFileBytes(Remote(3, "qhacc.wenpart")) + "garbage");
    };
    EXPECT_FALSE(RunSendRoad(Request(3), hooks));
    EXPECT_EQ(previous, ReadFileBytes(Remote(3, "qhacc.wen")));
    EXPECT_FALSE(FileExists(Remote(3, "qhacc.wenbak")));
    EXPECT_FALSE(FileExists(Remote(3, "qhacc.wenpart")));
    EXPECT_EQ(std::vector<std::string>{road::kSendFailed}, Texts());
    EXPECT_EQ(1, closed_);
    ExpectEmptyPrivate("ComS");
}

// A put that fails leaves the previous file under its name.
TEST_F(TransferRoadTest, AFailedPutPutsThePreviousFileBack)
{
    ASSERT_TRUE(RunSendRoad(Request(6), Hooks("previous data")));
    const std::string previous = ReadFileBytes(Remote(6, "qhacc.wen"));
    EXPECT_FALSE(UploadWithRollback(Request(6), work_ / "no-such-local-file.wen", 10, Hooks()));
    EXPECT_EQ(std::vector<std::string>{road::kFtpSend}, Texts());
    EXPECT_EQ(previous, ReadFileBytes(Remote(6, "qhacc.wen")));
    EXPECT_FALSE(FileExists(Remote(6, "qhacc.wenbak")));
}

// A send that ended (killed, say) between putting the previous file aside
// and putting its own leaves the previous file under its backup name only:
// the receive still finds it there.
TEST_F(TransferRoadTest, APreviousFileLeftOnlyUnderItsBackupNameIsReceived)
{
    ASSERT_TRUE(RunSendRoad(Request(7), Hooks("previous data")));
    std::filesystem::rename(Remote(7, "qhacc.wen"), Remote(7, "qhacc.wenbak"));
    ASSERT_TRUE(RunReceiveRoad(Request(7), Hooks()));
    EXPECT_EQ("previous data", restored_);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(TransferRoadTest, RefusalsShowTheirMessagesAndLeaveTheWorkFoldersEmpty)
{
    struct TCase {
        const char* Name;
        bool Send;
        std::function<void(TRoadRequest&)> Change;
        std::string Message;
        TMsgDlgType Type;
    };
    const TCase cases[] = {
        {"wrong FTP password", true, [](TRoadRequest& r) { r.Ftp.Password = "wrong"; }, road::kFtpConnect,
         TMsgDlgType::mtError},
        {"nothing listens", false, [](TRoadRequest& r) { r.Ftp.Host = "127.0.0.1:1"; }, road::kFtpConnect,
         TMsgDlgType::mtError},
        {"no such folder", true, [](TRoadRequest& r) { r.FolderNumber = 11; }, road::kFtpFolder, TMsgDlgType::mtError},
        {"nothing to receive", false, [](TRoadRequest& r) { r.FolderNumber = 9; }, road::kDownloadMissing,
         TMsgDlgType::mtWarning},
        {"wrong password", false, [](TRoadRequest& r) { r.Password = "other"; }, road::kDecipheredMissing,
         TMsgDlgType::mtError},
    };
    ASSERT_TRUE(RunSendRoad(Request(1), Hooks()));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        messages_.shown.clear();
        TRoadRequest request = Request(1);
        c.Change(request);
        EXPECT_FALSE(c.Send ? RunSendRoad(request, Hooks()) : RunReceiveRoad(request, Hooks()));
        ASSERT_EQ(1u, messages_.shown.size());
        EXPECT_EQ(c.Message, messages_.shown[0].Text);
        EXPECT_EQ(c.Type, messages_.shown[0].Type);
        ExpectEmptyPrivate(c.Send ? "ComS" : "ComR");
    }
}

TEST_F(TransferRoadTest, AnEmptyRemoteFileCountsAsMissing)
{
    WriteFileBytes(Remote(8, "qhacc.wen"), "");
    EXPECT_FALSE(RunReceiveRoad(Request(8), Hooks()));
    EXPECT_EQ(std::vector<std::string>{road::kDownloadMissing}, Texts());
}

TEST_F(TransferRoadTest, AFailingOrThrowingStepStillEmptiesTheWorkFolder)
{
    ASSERT_TRUE(RunSendRoad(Request(4), Hooks()));
    TRoadHooks failing = Hooks();
    failing.RestoreReceivedData = [](const std::string&) { return false; };
    EXPECT_FALSE(RunReceiveRoad(Request(4), failing));
    ExpectEmptyPrivate("ComR");

    TRoadHooks throwing = Hooks();
    throwing.Complete = []() -> bool { throw std::runtime_error("the relay server went away"); };
    EXPECT_THROW(RunSendRoad(Request(4), throwing), std::runtime_error);
    ExpectEmptyPrivate("ComS");
}

// Names another user of the shared temporary folder made first (here a
// file and an open folder in their place) block no road: each run makes
// a folder of its own, private to the user.
TEST_F(TransferRoadTest, NamesTakenFirstInTheSharedFolderBlockNoRoad)
{
    WriteFileBytes(work_ / "ComS", "taken");
    std::filesystem::create_directory(work_ / "ComR");
    ::chmod((work_ / "ComR").c_str(), 0777);
    TRoadHooks hooks = Hooks();
    hooks.BackupDataForSend = [&](const std::string& path) {
        ExpectPrivateRoadFolder(path, "ComS");
        WriteFileBytes(path, kBackupBytes);
        return true;
    };
    ASSERT_TRUE(RunSendRoad(Request(5), hooks));
    ExpectEmptyPrivate("ComS");

    hooks = Hooks();
    hooks.RestoreReceivedData = [&](const std::string& path) {
        ExpectPrivateRoadFolder(path, "ComR");
        return true;
    };
    ASSERT_TRUE(RunReceiveRoad(Request(5), hooks));
    ExpectEmptyPrivate("ComR");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(TransferRoadTest, AnUnsetWorkFolderIsRefusedNotTakenAsTheRoot)
{
    TRoadRequest request = Request(1);
    request.WorkFolder.clear();
    EXPECT_FALSE(RunSendRoad(request, Hooks()));
    EXPECT_FALSE(FileExists("/ComS"));
    EXPECT_EQ(std::vector<std::string>{road::kSendFolder}, Texts());
}

// A receive that cannot finish says what failed: a download that ends short
// of the size the server announced, one that trickles in a few bytes a
// second (it ends at the time-out instead of holding the screen for ever),
// and an archive that does not unpack (a damaged member).
TEST_F(TransferRoadTest, AReceiveThatCannotFinishSaysWhatFailed)
{
    ASSERT_TRUE(RunSendRoad(Request(10), Hooks()));
    const std::string sent = Remote(10, "qhacc.wen");

    CommServers hostile(std::map<std::string, std::string>{{"LIAR00000001", "ftp-liar"}, {"TRICKLE00001", "ftp-slow"}});
    for (const std::string user : {"LIAR00000001", "TRICKLE00001"})
        std::filesystem::copy_file(sent, hostile.FtpRoot() + "/" + user + "/10/qhacc.wen");
    for (const auto& [user, password] : {std::pair{"LIAR00000001", "ftp-liar"}, {"TRICKLE00001", "ftp-slow"}}) {
        SCOPED_TRACE(user);
        TRoadRequest request = Request(10);
        request.Ftp = {hostile.FtpHost(), user, password, 2};
        messages_.shown.clear();
        EXPECT_FALSE(RunReceiveRoad(request, Hooks()));
        EXPECT_EQ(std::vector<std::string>{road::kDownloadFailed}, Texts());
        EXPECT_TRUE(restored_.empty());
        ExpectEmptyPrivate("ComR");
    }

    // A whole archive, enciphered as a send does it, with a byte of its
    // member's compressed data changed.
    const std::filesystem::path packing = std::filesystem::path(work_.Path()) / "packing";
    std::filesystem::create_directories(packing);
    WriteFileBytes(packing / "qhacc.fbk", kBackupBytes);
    const std::string archive = (packing / "qhacc.lzh").string();
    ASSERT_EQ(0, Unlha("a \"" + archive + "\" \"" + (packing / "qhacc.fbk").string() + "\""));
    std::string bytes = ReadFileBytes(archive);
    ASSERT_GT(bytes.size(), 100u);
    bytes[bytes.size() - 8] = static_cast<char>(bytes[bytes.size() - 8] ^ 0x5a);
    WriteFileBytes(archive, bytes);
    std::filesystem::remove(sent);
    ASSERT_TRUE(EncryptFile(archive, sent, TransferPassphrase("pw12AB")));
    std::filesystem::remove_all(packing);
    messages_.shown.clear();
    restored_.clear();
    EXPECT_FALSE(RunReceiveRoad(Request(10), Hooks()));
    EXPECT_EQ(std::vector<std::string>{road::kUnpackException}, Texts());
    EXPECT_TRUE(restored_.empty());
    ExpectEmptyPrivate("ComR");
}

TEST(TransferNames, FamiliesAndPassphrase)
{
    EXPECT_EQ("cpacc.fbk", CloudShareTransferNames().Backup);
    EXPECT_EQ("cpacc.wen", CloudShareTransferNames().Remote);
    EXPECT_EQ("data.fbk", RelayTransferNames("data.fbk").Backup);
    EXPECT_EQ("qhacc.wen", RelayTransferNames("data.fbk").Remote);
    EXPECT_EQ("JM7385", TransferPassphrase(""));
    EXPECT_EQ("JM7385pw12AB", TransferPassphrase("pw12AB"));
}

}  // namespace
