/*
 * Checks a folder history kept in one INI section named DataBackFolder. Each test writes HIST
 * lines with Write, builds and loads a TLocationHistory through Loaded, promotes a path, saves,
 * and then reads the section back. The fixture makes a fresh temporary folder for each test and
 * removes it with all its files when the fixture is destroyed, so no two tests share a history
 * file.
 */
#include "dataselect/LocationHistory.h"

#include "foundation/program/IniSections.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class LocationHistoryTest : public ::testing::Test {
protected:
    // mkdtemp fills the six trailing X characters in place and creates the directory, which is why
    // it is given the writable buffer of a local string.
    static std::string MadeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "location-history-XXXXXX").string();
        return mkdtemp(pattern.data());
    }
    ~LocationHistoryTest() override { std::filesystem::remove_all(folder); }

    // folder is declared before file because file is built from it, and members are initialized in
    // declaration order.
    std::string folder = MadeFolder();
    std::string file = folder + "/history.ini";

    void Write(const std::vector<std::string>& lines) { WriteIniSection(file, "DataBackFolder", lines); }
    // Each call builds and loads a new history, so a second call sees only what Save wrote to the
    // file.
    TLocationHistory Loaded()
    {
        TLocationHistory history(folder, "history.ini", "DataBackFolder");
        history.Load();
        return history;
    }
};

// Nine entries load in full, but the save keeps eight: /new first, then /data/1 to /data/7;
// /data/8 and /data/9 are dropped.
TEST_F(LocationHistoryTest, KeepsOnlyTheNewestEightAfterASave)
{
    std::vector<std::string> nine;
    for (int i = 1; i <= 9; ++i)
        nine.push_back("HIST" + std::to_string(i) + "=/data/" + std::to_string(i));
    Write(nine);
    TLocationHistory history = Loaded();
    ASSERT_EQ(9u, history.Items().size());
    history.Promote("/new");
    history.Save();
    EXPECT_EQ(
        "HIST1=/new\r\nHIST2=/data/1\r\nHIST3=/data/2\r\nHIST4=/data/3\r\nHIST5=/data/4\r\nHIST6=/data/5\r\n"
        "HIST7=/data/6\r\nHIST8=/data/7\r\n",
        ReadIniSection(file, "DataBackFolder"));
}

// Promoting a listed path moves it to the front without a duplicate: /a,/b,/c becomes /c,/a,/b.
TEST_F(LocationHistoryTest, AChosenEntryMovesToTheTop)
{
    Write({"HIST1=/a", "HIST2=/b", "HIST3=/c"});
    TLocationHistory history = Loaded();
    history.Promote("/c");
    history.Save();
    EXPECT_EQ((std::vector<std::string>{"/c", "/a", "/b"}), Loaded().Items());
}

// The default is added only when it is missing; a listed default keeps its place and is not
// repeated.
TEST_F(LocationHistoryTest, OffersTheDefaultFolderOnce)
{
    EXPECT_EQ((std::vector<std::string>{"/default"}), Loaded().Offered("/default"));
    Write({"HIST1=/a", "HIST2=/default"});
    EXPECT_EQ((std::vector<std::string>{"/a", "/default"}), Loaded().Offered("/default"));
}

// With an empty file name, Save writes no history.ini and Load finds nothing.
TEST_F(LocationHistoryTest, WithoutAFileNameNothingIsKept)
{
    TLocationHistory history(folder, "", "DataBackFolder");
    history.Promote("/a");
    history.Save();
    history.Load();
    EXPECT_TRUE(history.Items().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
