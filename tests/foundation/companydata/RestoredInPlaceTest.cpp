// What a restore into a blank place wrote under a name of its own takes the
// data file's name only where none stands: data that appeared there
// meanwhile (another step, the user's own copy) is never written over.

#include "foundation/companydata/DataStepJournal.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(RestoredInPlaceTest, TheRestoredFileNeverTakesTheNameOverADataFile)
{
    std::string pattern = (fs::temp_directory_path() / "restored-XXXXXX").string();
    const fs::path place = ::mkdtemp(pattern.data());
    const fs::path dataFile = place / "qhacc.fdb";
    struct Case {
        const char* name;
        const char* standing;  // at the data file's name; null: nothing
        bool put;
        const char* left;
    };
    for (const Case& c : {Case{"a blank place", nullptr, true, "restored"},
                          Case{"data that appeared meanwhile", "the user's data", false, "the user's data"}}) {
        SCOPED_TRACE(c.name);
        fs::remove(dataFile);
        if (c.standing)
            std::ofstream(dataFile, std::ios::binary) << c.standing;
        const std::string restoring = NewRestoringName(place.string());
        std::ofstream(restoring, std::ios::binary) << "restored";
        errno = 0;
        EXPECT_EQ(c.put, PutRestoredInPlace(restoring, dataFile.string()));
        if (!c.put) {
            EXPECT_EQ(EEXIST, errno);
        }
        std::ifstream in(dataFile);
        std::string left;
        std::getline(in, left);
        EXPECT_EQ(c.left, left);
        // The restore's own folder goes either way.
        EXPECT_FALSE(fs::exists(fs::path(restoring).parent_path()));
    }
    fs::remove_all(place);
}

}  // namespace
