// A paste into a folder that is a mount point, or into one whose folder
// both hold is: the copy made beside the target can never be renamed into
// another mount, so the paste stops before anything moved and says why.
// The mounts are made in a child of the test with a mount namespace of its
// own (a bind mount of the folder onto itself), so that nothing of them
// outlives the child.

#include "dataselect/flows/FolderContentsReplace.h"

#include "foundation/companydata/DataStepJournal.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FolderContentsReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "contents-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(Source() / "領収書");
        fs::create_directories(Target() / "領収書");
        std::ofstream(Source() / "qhacc.fdb") << "the source's books";
        std::ofstream(Source() / "領収書" / "r-002.pdf") << "the source's receipt";
        std::ofstream(Target() / "qhacc.fdb") << "the target's books";
        std::ofstream(Target() / "領収書" / "r-001.pdf") << "the office's receipt";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Source() const { return root_ / "0001"; }
    fs::path Target() const { return root_ / "0002"; }

    // The paste in a child whose mount namespace binds mounted onto itself;
    // what the paste answered, or why the child could not run it.
    struct Answer {
        bool ran = false;
        bool done = false;
        std::string reason;
    };
    Answer PasteWithMountAt(const fs::path& mounted) const
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return {};
        const pid_t child = ::fork();
        if (child == 0) {
            // Bounded: a paste that hangs ends the child, and the parent's
            // read of the pipe with it.
            ::alarm(static_cast<unsigned>(testsupport::EndLimit.count()));
            ::close(pipe[0]);
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(mounted.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0)
                ::_exit(3);
            const TContentsReplaced result = ReplaceFolderContents(Source().string(), Target(), nullptr);
            const std::string text = (result.Done ? "1" : "0") + result.Reason;
            const ssize_t written = ::write(pipe[1], text.data(), text.size());
            ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
        }
        ::close(pipe[1]);
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe[0]);
        if (child < 0)
            return {};
        const char* what = "the paste in a mount namespace of its own";
        const int status = testsupport::WaitBounded(child, what);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
            testsupport::ThrowNotEnded(what, testsupport::EndLimit);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
            return {};
        return {true, text.front() == '1', text.substr(1)};
    }
    std::string Text(const fs::path& file) const
    {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root_;
};

TEST_F(FolderContentsReplaceTest, AMountPointInTheTargetStopsThePasteBeforeAnythingMoves)
{
    for (const fs::path& mounted : {Target(), Target() / "領収書"}) {
        SCOPED_TRACE(mounted.string());
        const Answer answer = PasteWithMountAt(mounted);
        if (!answer.ran)
            GTEST_SKIP() << "no mount namespace of its own can be made here (needs root)";
        EXPECT_FALSE(answer.done);
        EXPECT_EQ(
            "貼り付け先のフォルダはほかのドライブ（マウントポイント）のため、データを移せません。\r" + mounted.string(),
            answer.reason);
        EXPECT_EQ("the target's books", Text(Target() / "qhacc.fdb"));
        EXPECT_FALSE(fs::exists(Target() / "領収書" / "r-002.pdf"));
        EXPECT_EQ("the office's receipt", Text(Target() / "領収書" / "r-001.pdf"));
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(root_))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(2u, left.size()) << "nothing of the paste's own stays beside the target";
    }
    // Without the mount the same paste goes through.
    const TContentsReplaced pasted = ReplaceFolderContents(Source().string(), Target(), nullptr);
    EXPECT_TRUE(pasted.Done) << pasted.Reason;
    EXPECT_EQ("the source's books", Text(Target() / "qhacc.fdb"));
    EXPECT_TRUE(fs::exists(Target() / "領収書" / "r-002.pdf"));
}

}  // namespace
