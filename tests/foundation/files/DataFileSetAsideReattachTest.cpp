// A data file set aside on an XFS disk whose step was killed, the disk then
// attached again under another loop device before the next start: XFS gives
// its device number as the file system's id, so the id recorded with the kept
// file no longer matches, yet the kept file is the step's and goes back.
//
// The disk is a small XFS image on loop devices, mounted in a private mount
// namespace of a forked child, so nothing of it is seen outside the test and
// every mount goes with the child however it ends. The child reports what it
// saw as "key=value" lines; the test judges them.

#include "foundation/files/DataFileSetAside.h"
#include "foundation/files/FileIdentity.h"

#include "platform/ChildProcess.h"
#include "platform/UniqueFd.h"
#include "support/LoopXfsDisk.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

using xfsdisk::AttachToFreeLoop;
using xfsdisk::Errno;
using xfsdisk::Stop;

struct Places {
    std::string image;
    fs::path work;
    fs::path dataRoot;
    fs::path DataFile() const { return dataRoot / "0001" / "qhacc.fdb"; }
    fs::path Kept() const { return dataRoot / "0001" / "qhacc.rs_"; }
};

// A step that sets the data file aside and is killed half way: its journal
// and the kept file stay, nothing puts the data back.
void KilledStep(const Places& places, std::ostream& report)
{
    const pid_t step = ::fork();
    if (step < 0)
        throw Stop{"error", Errno("fork")};
    if (step == 0) {
        ::alarm(60);
        try {
            TDataFileSetAside aside(places.work.string(), places.DataFile().string(), places.Kept().string(),
                                    "データの復元", TDataFileSetAside::TBy::Copy);
            Write(places.DataFile(), "half written");
            ::_exit(0);  // no destructor runs: as a kill would leave it
        } catch (const std::exception&) {
            ::_exit(1);
        }
    }
    int status = 0;
    if (::waitpid(step, &status, 0) != step || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw Stop{"error", "the step did not set the data aside"};
    if (const std::optional<TFileIdentity> kept = FileIdentityOf(places.Kept().string()))
        report << "keptDevice=" << kept->Device << "\nkeptFileSystem=" << kept->FileSystem << "\n";
}

// The child's whole run, in a mount namespace of its own.
void Reattach(const Places& places, std::ostream& report)
{
    if (::unshare(CLONE_NEWNS) != 0)
        throw Stop{"skip", Errno("no mount namespace of its own")};
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        throw Stop{"error", Errno("making the mounts private")};

    std::string first;
    const platform::UniqueFd firstLoop = AttachToFreeLoop(places.image, first);
    xfsdisk::Mount(first, places.dataRoot);
    fs::create_directories(places.DataFile().parent_path());
    Write(places.DataFile(), "the books");
    KilledStep(places, report);
    if (::umount(places.dataRoot.c_str()) != 0)
        throw Stop{"error", Errno("unmounting " + first)};

    // The first device stays held, so the disk comes back under another.
    std::string second;
    const platform::UniqueFd secondLoop = AttachToFreeLoop(places.image, second);
    xfsdisk::Mount(second, places.dataRoot);
    struct stat st {};
    ::stat(places.dataRoot.c_str(), &st);
    report << "firstLoop=" << first << "\nsecondLoop=" << second << "\nnowDevice=" << st.st_dev << "\n";

    RecordingMessagePresenter presenter;
    report << "recovered=" << RecoverSetAsideData(places.work.string(), places.dataRoot.string(), "qhacc.fdb") << "\n";
    report << "data=" << Text(places.DataFile()) << "\nkeptLeft=" << fs::exists(places.Kept()) << "\n";
    for (TUserMessage message : presenter.shown) {
        std::replace(message.Text.begin(), message.Text.end(), '\r', ' ');
        std::replace(message.Text.begin(), message.Text.end(), '\n', ' ');
        report << "shown=" << message.Text << "\n";
    }
    ::umount(places.dataRoot.c_str());
}

std::map<std::string, std::string> RunReattachInChild(const Places& places)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {{"error", Errno("pipe")}};
    const platform::UniqueFd readEnd(pipeFds[0]);
    platform::UniqueFd writeEnd(pipeFds[1]);
    const pid_t child = ::fork();
    if (child == 0) {
        // Bounded: a mount or a step that hangs ends the child, and the
        // test fails on its silence.
        ::alarm(120);
        std::ostringstream report;
        try {
            Reattach(places, report);
        } catch (const Stop& stop) {
            report << stop.key << "=" << stop.reason << "\n";
        } catch (const std::exception& error) {
            report << "error=" << error.what() << "\n";
        }
        const std::string text = report.str();
        ssize_t ignored = ::write(writeEnd.Get(), text.data(), text.size());
        (void)ignored;
        ::_exit(0);
    }
    writeEnd = platform::UniqueFd();
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(readEnd.Get(), buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(child, &status, 0);
    std::map<std::string, std::string> facts;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t eq = line.find('=');
        std::string& value = facts[line.substr(0, eq)];
        value += (value.empty() ? "" : "|") + line.substr(eq + 1);
    }
    if (!WIFEXITED(status))
        facts["error"] += "the child ended by signal " + std::to_string(WTERMSIG(status));
    return facts;
}

}  // namespace

TEST(DataFileSetAsideOnReattachedDisk, AKeptFileGoesBackWhenItsXfsDiskReturnsUnderAnotherDevice)
{
    std::string pattern = (fs::temp_directory_path() / "reattach-XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    struct Cleanup {
        fs::path root;
        ~Cleanup() { fs::remove_all(root); }
    } cleanup{root};
    Places places{(root / "disk.img").string(), root / "work", root / "data"};
    fs::create_directories(places.work);
    fs::create_directories(places.dataRoot);
    try {
        xfsdisk::MakeImage(places.image);
    } catch (const Stop& stop) {
        FAIL() << stop.reason;
    }

    std::map<std::string, std::string> facts = RunReattachInChild(places);
    if (facts.count("skip"))
        GTEST_SKIP() << facts["skip"];
    ASSERT_EQ(0u, facts.count("error")) << facts["error"];
    ASSERT_NE(facts["firstLoop"], facts["secondLoop"]);
    ASSERT_NE(facts["keptDevice"], facts["nowDevice"]) << "the disk came back under another device number";
    ASSERT_EQ(std::to_string(std::stoull(facts["keptDevice"]) << 32), facts["keptFileSystem"])
        << "XFS records its device number as its id";

    EXPECT_EQ("1", facts["recovered"]);
    EXPECT_EQ("the books", facts["data"]);
    EXPECT_EQ("0", facts["keptLeft"]);
    EXPECT_NE(std::string::npos, facts["shown"].find("処理前のデータに戻しました")) << facts["shown"];
}
