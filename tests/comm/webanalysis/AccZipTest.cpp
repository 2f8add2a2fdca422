// The zip of the web-analysis upload holds the company's books behind a
// password every installation shares: only this user may read the file.

#include "comm/webanalysis/AccZip.h"

#include "comm/CommTestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(AccZip, TheArchiveIsReadableByThisUserOnlyAlsoOverAnOpenFile)
{
    TempFolder folder;
    WriteFileBytes(folder / "qhacc.sql", "INSERT INTO ACCDEF1 VALUES(1);");
    for (const bool earlierFile : {false, true}) {
        SCOPED_TRACE(earlierFile ? "over an earlier file open to all" : "new");
        if (earlierFile) {
            WriteFileBytes(folder / "qhacc.zip", "old");
            ASSERT_EQ(0, ::chmod((folder / "qhacc.zip").c_str(), 0644));
        }
        ASSERT_EQ(0, webanalysis::ZipFiles("-D -P secret -q -j", "\"" + (folder / "qhacc.zip") + "\"",
                                           "\"" + (folder / "qhacc.sql") + "\""));
        struct stat info {};
        ASSERT_EQ(0, ::stat((folder / "qhacc.zip").c_str(), &info));
        EXPECT_EQ(0600u, info.st_mode & 0777u);
        EXPECT_GT(info.st_size, 22);
    }
}

}  // namespace
