#include "foundation/files/DataFileSetAside.h"

#include "foundation/files/WorkJournal.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mode of a data file the engine and its group share.
constexpr fs::perms Shared =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write;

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

// A work folder and a data folder with a data file in it.
class DataFileSetAsideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "setaside-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(Work());
        fs::create_directories(root_ / "data");
        Write(DataFile(), "the books");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Work() const { return (root_ / "work").string(); }
    std::string DataFile() const { return (root_ / "data" / "qhacc.fdb").string(); }
    std::string Kept() const { return (root_ / "data" / "qhacc.rs_").string(); }
    std::vector<fs::path> Journals() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Work()))
            found.push_back(entry.path());
        return found;
    }
    // The journal a step that never ended leaves: written as a step writes
    // it, its writer gone.
    void LeaveJournal(const std::string& dataFile, const std::string& kept)
    {
        std::string path;
        WriteNewWorkJournal(Work(), "qhzaside-", ".journal", {dataFile, kept, "データの復元"}, path);
    }

    fs::path root_;
    RecordingMessagePresenter presenter;
};

// However a step ends (done, failed, or left without a word), the data file
// holds either the step's result or the data as it was, and nothing stays
// set aside.
TEST_F(DataFileSetAsideTest, AStepThatEndsLeavesItsResultOrTheDataAsItWas)
{
    struct Case {
        const char* name;
        TDataFileSetAside::TBy by;
        int end;  // 0 done, 1 put back, 2 left without either
        const char* expected;
    };
    for (const Case& c : {Case{"copy, done", TDataFileSetAside::TBy::Copy, 0, "restored"},
                          Case{"copy, put back", TDataFileSetAside::TBy::Copy, 1, "the books"},
                          Case{"move, left", TDataFileSetAside::TBy::Move, 2, "the books"}}) {
        SCOPED_TRACE(c.name);
        Write(DataFile(), "the books");
        fs::permissions(DataFile(), Shared);
        {
            TDataFileSetAside aside(Work(), DataFile(), Kept(), "データの復元", c.by);
            ASSERT_EQ(1u, Journals().size());
            EXPECT_EQ("the books", Text(Kept()));
            EXPECT_EQ(Shared, fs::status(Kept()).permissions() & fs::perms::all);
            Write(DataFile(), "restored");
            if (c.end == 0) {
                aside.Done();
            } else if (c.end == 1) {
                EXPECT_TRUE(aside.PutBack());
            }
        }
        EXPECT_EQ(c.expected, Text(DataFile()));
        EXPECT_FALSE(fs::exists(Kept()));
        EXPECT_TRUE(Journals().empty());
        EXPECT_TRUE(presenter.shown.empty());
    }
}

// What a running step set aside is its own; a journal whose step never set
// anything aside goes without touching the data; a left one is put back,
// also by the next step over the same file before it sets the data aside
// again.
TEST_F(DataFileSetAsideTest, OnlyWhatAStepLeftIsPutBack)
{
    {
        TDataFileSetAside running(Work(), DataFile(), Kept(), "データの復元", TDataFileSetAside::TBy::Copy);
        Write(DataFile(), "half written");
        EXPECT_TRUE(RecoverSetAsideData(Work()));
        EXPECT_EQ("half written", Text(DataFile()));
        EXPECT_TRUE(fs::exists(Kept()));
        running.Done();
    }

    LeaveJournal(DataFile(), Kept());
    EXPECT_TRUE(RecoverSetAsideData(Work()));
    EXPECT_EQ("half written", Text(DataFile()));
    EXPECT_TRUE(Journals().empty());
    EXPECT_TRUE(presenter.shown.empty());

    Write(Kept(), "the books");
    LeaveJournal(DataFile(), Kept());
    EXPECT_TRUE(RecoverSetAsideData(Work(), (root_ / "data" / "other.fdb").string()));
    EXPECT_EQ("half written", Text(DataFile()));
    {
        TDataFileSetAside next(Work(), DataFile(), Kept(), "データの復元", TDataFileSetAside::TBy::Copy);
        EXPECT_EQ("the books", Text(Kept()));
        next.Done();
    }
    EXPECT_EQ("the books", Text(DataFile()));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("「データの復元」が中断されていたため、処理前のデータに戻しました。\r" + DataFile(),
              presenter.shown[0].Text);
}

}  // namespace
