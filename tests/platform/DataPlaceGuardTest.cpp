// Which folders may stand as data folders: never the file system's root,
// a guarded place or a folder holding one, however the name is spelled or
// linked; folders inside the guarded places (the data folders below the
// data root, a work copy in the work folder) may.

#include "platform/DataPlaceGuard.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DataPlaceGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        base_ = fs::temp_directory_path() / ("data-place-guard-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(base_);
        for (const char* folder : {"user/office", "user/app/data/0001", "user/app/temp/receive", "program/bin"})
            fs::create_directories(base_ / folder);
        fs::create_directory_symlink(base_ / "user", base_ / "to-home");
        fs::create_directory_symlink(base_ / "user/app/data/0001", base_ / "to-data");
    }
    void TearDown() override { fs::remove_all(base_); }
    std::string At(const std::string& relative) const { return (base_ / relative).string(); }
    std::vector<std::string> Guarded() const
    {
        return {At("user"), At("user/app/data"), At("user/app/temp"), At("program/bin"), ""};
    }
    fs::path base_;
};

TEST_F(DataPlaceGuardTest, RefusesTheGuardedPlacesAndTheirHoldersAndKeepsWhatLiesInside)
{
    struct Case {
        std::string folder;
        bool may;
    };
    const std::vector<Case> cases{
        {"/", false},
        {"", false},
        {At("user"), false},                  // the home folder
        {At("user/"), false},                 // ... with a closing "/"
        {At("user//office/.."), false},       // ... doubled "/" and ".."
        {At("to-home"), false},               // ... through a link
        {At("user/app"), false},              // holds the data root
        {At("user/app/data"), false},         // the data root
        {At("user/app/temp"), false},         // the work folder
        {At("program"), false},               // holds the program's folder
        {At("program/bin"), false},           // the program's folder
        {base_.string(), false},              // holds them all
        {At("user/app/data/0001"), true},     // a data folder
        {At("to-data"), true},                // ... through a link
        {At("user/app/data/0002"), true},     // a blank place not made yet
        {At("user/app/temp/receive"), true},  // a work copy's folder
        {At("user/office"), true},            // inside the home folder
        {At("program/bin/../../elsewhere"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.may, MayHoldData(c.folder, Guarded())) << c.folder;
}

}  // namespace
