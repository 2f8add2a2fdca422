// The roads' own work folders: what a killed run left goes at the next
// run, what a living run holds stays.

#include "comm/transfer/WorkFolder.h"

#include "comm/CommTestFiles.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A send killed right after it wrote the company's plain backup into its
// folder leaves it there; the next road's folder removes it, and keeps the
// folder of a run that still works.
TEST(RoadWorkFolder, WhatAKilledRunLeftGoesAtTheNextRun)
{
    TempFolder work;
    const comm::RoadWorkFolder living(work.Path(), "ComS");
    ASSERT_TRUE(living.Made());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const comm::RoadWorkFolder killed(work.Path(), "ComS");
        const int fd = ::open((killed.Path() + "/cpacc.fbk").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (killed.Made() && fd >= 0 && ::write(fd, "plain backup", 12) == 12)
            ::raise(SIGKILL);
        ::_exit(1);
    }
    const int status = testsupport::WaitBounded(child, "the child killed in its work folder");
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string left;
    for (const std::string& entry : FolderEntries(work.Path()))
        if (work / entry != living.Path())
            left = work / entry;
    ASSERT_TRUE(FileExists(left + "/cpacc.fbk"));

    const comm::RoadWorkFolder next(work.Path(), "ComS");
    ASSERT_TRUE(next.Made());
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::is_directory(living.Path()));
    EXPECT_NE(living.Path(), next.Path());
}

TEST(RoadWorkFolder, GoesWithItsFilesAndRefusesAnUnsetWorkFolder)
{
    TempFolder work;
    std::string path;
    {
        const comm::RoadWorkFolder folder(work.Path(), "ComR");
        ASSERT_TRUE(folder.Made());
        path = folder.Path();
        WriteFileBytes(path + "/qhacc.fbk", "restored copy");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    for (const std::string unset : {"", "/", "relative"})
        EXPECT_FALSE(comm::RoadWorkFolder(unset, "ComS").Made()) << unset;
}

}  // namespace
