/*
 * Tests CopyFileBytes, which copies from a source descriptor's current position into a target made
 * by CreatePrivateFile. It runs once from a regular file under both flush modes and once from a
 * pipe fed by another thread. Each test gets its own temporary folder, removed afterwards.
 */
#include "foundation/files/PrivateFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class CopyFileBytesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "copy-bytes-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so the buffer must be writable; on success pattern
        // names the created folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(folder_, ec);
    }
    std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Bytes of every value, longer than one buffer of the plain copy.
    static std::string Bytes()
    {
        std::string bytes;
        // 3u << 20 is 3,145,728, so the result is 3,145,745 bytes; i * 7 % 251 repeats only every
        // 251 bytes, so bytes copied to a shifted offset no longer line up with the expected
        // pattern.
        for (std::size_t i = 0; i < (3u << 20) + 17; ++i)
            bytes += static_cast<char>(i * 7 % 251);
        return bytes;
    }

    fs::path folder_;
};

// A file is copied from where its descriptor stands, inside the kernel; a
// pipe, which the kernel's copy does not take, through the plain copy. With
// or without the flush the target holds every byte.
TEST_F(CopyFileBytesTest, CopiesWhatTheSourceHasLeftFromAFileOrAPipe)
{
    const std::string bytes = Bytes();
    const fs::path source = folder_ / "source";
    std::ofstream(source, std::ios::binary) << bytes;

    for (const TCopyFlush flush : {TCopyFlush::None, TCopyFlush::ToDisk}) {
        // Reopened on each pass, so the offset starts at 0 before the seek below.
        const platform::UniqueFd in(::open(source.c_str(), O_RDONLY));
        ASSERT_TRUE(in);
        // Starting at offset 5 checks that the copy begins where the descriptor stands, not at the
        // start of the file; hence substr(5) below.
        ASSERT_EQ(::lseek(in.Get(), 5, SEEK_SET), 5);
        const fs::path target = folder_ / "from-file";
        {
            // The inner scope closes the target before it is read back.
            const platform::UniqueFd out = CreatePrivateFile(target.string());
            CopyFileBytes(in.Get(), out.Get(), source.string(), target.string(), flush);
        }
        EXPECT_EQ(Read(target), bytes.substr(5));
    }

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    platform::UniqueFd readEnd(ends[0]);
    // The writer runs on its own thread because a pipe holds far less than 3 MiB, so writing it
    // all before the copy starts reading would block. Closing the write end gives the reader end
    // of file, which ends the copy.
    std::thread writer([writeEnd = ends[1], &bytes] {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(writeEnd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::close(writeEnd);
    });
    const fs::path target = folder_ / "from-pipe";
    {
        const platform::UniqueFd out = CreatePrivateFile(target.string());
        CopyFileBytes(readEnd.Get(), out.Get(), "pipe", target.string());
    }
    // Joined only after the copy, which by then has read everything the writer sent.
    writer.join();
    EXPECT_EQ(Read(target), bytes);
}

}  // namespace
