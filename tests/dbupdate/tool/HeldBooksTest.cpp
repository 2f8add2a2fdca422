// The tool on books a second installation of the program has open on the
// same computer (its own home and Firebird root, whose engine knows nothing
// of the tool's): every verb that opens company books refuses them with one
// line that names the file, a non-zero exit, and nothing changed: the
// books keep their inode and bytes, the other program's in-use mark stays,
// the data list gets no row, and the other program goes on reading.

#include "dbupdate/SchemaTestSupport.h"
#include "dbupdate/tool/DbToolFixture.h"

#include "platform/IniFile.h"
#include "platform/PeerProcess.h"
#include "support/FileAsHeld.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/ScopedEnv.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::PeerProcess;

// The other installation's program starts an engine of its own, its
// Firebird root laid out first (a copy of the engine's modules, as every
// installation has), which a busy machine may take a while over.
constexpr std::chrono::seconds PeerAnswerWithin{60};

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using testsupport::FileAsHeld;

class HeldBooksTest : public dbtooltest::DbToolTest {
protected:
    // The tool's exit code. A tool that went in beside the other program
    // may wait on its engine for good: at the bound it is killed and the
    // test fails, saying so.
    int RunBounded(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> line{LEDRIX_DBTOOL};
        line.insert(line.end(), arguments.begin(), arguments.end());
        proc::ChildOptions options;
        options.SetEnv("FIREBIRD", dbtest::TestFirebird::Get().Root().string());
        dbtest::SetTestLogin(options);
        options.stderrTarget = proc::OutputTarget::ToFile((folder_ / "stderr.txt").string());
        try {
            return proc::RunAndWait(line, options, std::chrono::seconds(120)).code;
        } catch (const proc::ChildProcessError& error) {
            ADD_FAILURE() << "the tool was waited for to refuse the books: " << error.what();
            return -1;
        }
    }
};

TEST_F(HeldBooksTest, EveryVerbOnBooksAnotherInstallationHasOpenRefusesThemAndChangesNothing)
{
    const fs::path root = folder_ / "data";
    const fs::path books = root / "0003";
    fs::create_directories(books);
    dbtest::CopyMasterFile(dbtest::SystemMasterFile(), root / "qhaccdef.fdb");
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile("15.0.0"), books / "qhacc.fdb");
    ASSERT_EQ(RunTool({"areas", root.string(), "--count", "5"}), 0) << Errors();

    std::unique_ptr<PeerProcess> other;
    {
        const ScopedEnv computer("LEDRIX_COMPUTERNAME", "vm");
        const ScopedEnv user("ISC_USER", dbtest::User);
        const ScopedEnv password("ISC_PASSWORD", dbtest::Password);
        other = std::make_unique<PeerProcess>(
            LEDRIX_DATA_OPEN_PEER, std::vector<std::string>{(folder_ / "other-home").string(), books.string(), "7"});
    }
    ASSERT_EQ("open", other->ReadLine(PeerAnswerWithin));
    const IniFile mark((books / "qhacc.ini").string());
    ASSERT_EQ("2", mark.ReadString("DATASTS", "STATUS", ""));

    const std::string refusal =
        "ledrix-dbtool: " + (books / "qhacc.fdb").string() + ": in use by another program; nothing was changed\n";
    const std::vector<std::vector<std::string>> verbs{
        {"register", root.string(), "--data", books.string(), "--rec", "3"},
        {"journal", books.string(), "--entries", "1"},
    };
    for (const std::vector<std::string>& verb : verbs) {
        SCOPED_TRACE(verb.front());
        const std::string held = FileAsHeld(books / "qhacc.fdb");
        const std::string marked = Bytes(books / "qhacc.ini");
        EXPECT_EQ(RunBounded(verb), 1);
        EXPECT_EQ(refusal, Errors());
        EXPECT_EQ(held, FileAsHeld(books / "qhacc.fdb"));
        EXPECT_EQ(marked, Bytes(books / "qhacc.ini"));
    }
    // The data list's area 3 stands blank as laid out.
    EXPECT_EQ(schematest::Session((root / "qhaccdef.fdb").string())
                  .Count("SELECT COUNT(*) FROM DATALIST WHERE REC = 3 AND ENTTEXT <> ''"),
              0);

    ASSERT_TRUE(other->WriteLine("read"));
    const std::optional<std::string> read = other->ReadLine(PeerAnswerWithin);
    ASSERT_TRUE(read);
    EXPECT_EQ(0u, read->rfind("read ", 0)) << *read;
    EXPECT_NE("read failed", *read);
}

}  // namespace
