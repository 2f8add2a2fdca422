#include "platform/DataFileLock.h"

#include "platform/PeerProcess.h"
#include "platform/UniqueFd.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::DataFileHolder;
using platform::DataFileLock;
using testing_support::PeerProcess;

class DataFileLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ledrix-lock-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        folder_ = pattern;
        file_ = (folder_ / "qhacc.fdb").string();
        std::ofstream(file_) << "company data";
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, ignored);
        fs::remove_all(folder_, ignored);
    }
    // What another process finds when it tries to take the lock.
    std::string OtherProcessTakes() const
    {
        PeerProcess other(DATA_FILE_LOCK_HOLD_PATH, {file_});
        return other.ReadLine().value_or("<no answer>");
    }

    fs::path folder_;
    std::string file_;
};

TEST_F(DataFileLockTest, AnotherProcessHoldsItUntilItEndsHoweverItEnds)
{
    PeerProcess holder(DATA_FILE_LOCK_HOLD_PATH, {file_});
    ASSERT_EQ("held", holder.ReadLine());

    EXPECT_EQ(DataFileHolder::AnotherProcess, DataFileLock::Test(file_));
    EXPECT_FALSE(DataFileLock::Take(file_).has_value());
    EXPECT_EQ("busy", OtherProcessTakes());

    // Killed: no code of its own runs, the lock goes with it.
    holder.Signal(SIGKILL);
    holder.Wait();
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(file_));
    std::optional<DataFileLock> mine = DataFileLock::Take(file_);
    ASSERT_TRUE(mine.has_value());
    EXPECT_TRUE(mine->Held());
}

TEST_F(DataFileLockTest, ChildProgramsDoNotKeepTheLock)
{
    // The program starts isql-fb and gbak; they must not hold the data
    // after the program itself has died.
    PeerProcess holder(DATA_FILE_LOCK_HOLD_PATH, {file_, MUTEX_HOLD_PATH, "--wait"});
    ASSERT_EQ("held", holder.ReadLine());
    const std::optional<std::string> childLine = holder.ReadLine();
    ASSERT_TRUE(childLine && childLine->starts_with("child ")) << childLine.value_or("<nothing>");
    const pid_t child = std::stoi(childLine->substr(6));

    holder.Signal(SIGKILL);
    holder.Wait();
    EXPECT_EQ(0, ::kill(child, 0)) << "the child should still run";
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(file_));
    ::kill(child, SIGKILL);
}

TEST_F(DataFileLockTest, HeldHereIsToldAsHereAndSharedUntilTheLastHoldGoes)
{
    std::optional<DataFileLock> first = DataFileLock::Take(file_);
    ASSERT_TRUE(first && first->Held());
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(file_));
    EXPECT_EQ("busy", OtherProcessTakes());

    // Another hold of the same file in this process, by another path to
    // it, shares the lock.
    fs::create_symlink(file_, folder_ / "link.fdb");
    std::optional<DataFileLock> second = DataFileLock::Take((folder_ / "link.fdb").string());
    ASSERT_TRUE(second && second->Held());
    first.reset();
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(file_));
    EXPECT_EQ("busy", OtherProcessTakes());

    // The engine opens and closes the file as it likes: a descriptor of
    // the file closed in this process ends no lock.
    ::close(::open(file_.c_str(), O_RDWR | O_CLOEXEC));
    EXPECT_EQ("busy", OtherProcessTakes());

    second->Release();
    EXPECT_FALSE(second->Held());
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(file_));
    EXPECT_EQ("held", OtherProcessTakes());
}

TEST_F(DataFileLockTest, MovedHoldsReleaseOnce)
{
    std::optional<DataFileLock> taken = DataFileLock::Take(file_);
    ASSERT_TRUE(taken);
    DataFileLock moved = std::move(*taken);
    taken.reset();
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(file_));
    DataFileLock target;
    target = std::move(moved);
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(file_));
    target = DataFileLock();
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(file_));
}

// While it lives, this thread is held to the files' permissions as any
// user is: root passes them by CAP_DAC_OVERRIDE, which goes meanwhile.
class HeldToPermissions final {
public:
    HeldToPermissions()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            throw std::runtime_error("capget failed");
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        if (::syscall(SYS_capset, &header_, reduced) != 0)
            throw std::runtime_error("capset failed");
    }
    ~HeldToPermissions() { ::syscall(SYS_capset, &header_, saved_); }
    HeldToPermissions(const HeldToPermissions&) = delete;
    HeldToPermissions& operator=(const HeldToPermissions&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

TEST_F(DataFileLockTest, AFileThisProcessMayOnlyReadIsHeldAllTheSame)
{
    fs::permissions(file_, fs::perms::owner_read);
    const HeldToPermissions permissions;
    ASSERT_FALSE(platform::UniqueFd(::open(file_.c_str(), O_RDWR | O_CLOEXEC)).Valid());
    std::optional<DataFileLock> mine = DataFileLock::Take(file_);
    ASSERT_TRUE(mine && mine->Held());
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(file_));
    EXPECT_EQ("busy", OtherProcessTakes());
}

TEST_F(DataFileLockTest, AMissingFileHoldsItsFolderAndAMissingFolderNothing)
{
    const std::string missing = (folder_ / "none.fdb").string();
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(missing));
    std::optional<DataFileLock> place = DataFileLock::Take(missing);
    ASSERT_TRUE(place && place->Held());
    EXPECT_EQ("busy", OtherProcessTakes());
    place.reset();

    std::optional<DataFileLock> none = DataFileLock::Take((folder_ / "gone" / "qhacc.fdb").string());
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->Held());
}

// A step writes the data anew: the engine's restore makes another file at
// the name, what was set aside comes back by a rename. Whatever file stands
// at the name while the data is held is held with it, on both sides.
TEST_F(DataFileLockTest, AnotherFileAtTheNameIsHeldWithTheData)
{
    const auto writeAnew = [this](const std::string& text) {
        const fs::path fresh = folder_ / "written.tmp";
        std::ofstream(fresh) << text;
        fs::rename(fresh, file_);
    };
    std::optional<DataFileLock> mine = DataFileLock::Take(file_);
    ASSERT_TRUE(mine && mine->Held());
    writeAnew("restored anew");
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(file_));
    EXPECT_EQ("busy", OtherProcessTakes());
    // This process's own attach of the new file shares the hold.
    std::optional<DataFileLock> attach = DataFileLock::Take(file_);
    ASSERT_TRUE(attach && attach->Held());
    attach.reset();
    mine.reset();
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(file_));

    PeerProcess holder(DATA_FILE_LOCK_HOLD_PATH, {file_});
    ASSERT_EQ("held", holder.ReadLine());
    writeAnew("put back");
    EXPECT_EQ(DataFileHolder::AnotherProcess, DataFileLock::Test(file_));
    EXPECT_FALSE(DataFileLock::Take(file_).has_value());
    // A file beside it is in the same place.
    EXPECT_FALSE(DataFileLock::Take((folder_ / "qhacc.fd_").string()).has_value());
}

// A folder a step made and holds is held where it is moved to.
TEST_F(DataFileLockTest, AHeldFolderMovedIntoPlaceStaysHeld)
{
    const fs::path staged = folder_ / "staged";
    fs::create_directory(staged);
    std::ofstream(staged / "qhacc.fdb") << "copy";
    std::optional<DataFileLock> mine = DataFileLock::Take((staged / "qhacc.fdb").string());
    ASSERT_TRUE(mine && mine->Held());
    fs::remove(file_);
    fs::remove(staged / "qhacc.fdb");
    const fs::path child = folder_ / "001";
    fs::rename(staged, child);
    std::ofstream(child / "qhacc.fdb") << "another file";
    PeerProcess other(DATA_FILE_LOCK_HOLD_PATH, {(child / "qhacc.fdb").string()});
    EXPECT_EQ("busy", other.ReadLine().value_or("<no answer>"));
}

}  // namespace
