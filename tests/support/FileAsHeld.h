#pragma once
// A data file as the program that holds it has it: its inode, its size and a
// digest of its bytes, so that a test tells whether another program
// replaced or wrote it ("gone" when there is none). Read in blocks: two
// engines in one file may grow it far beyond what a test should hold in
// memory.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string FileAsHeld(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return "gone";
    std::uint64_t digest = 14695981039346656037ull;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> block(1 << 16);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            digest = (digest ^ static_cast<unsigned char>(block[static_cast<std::size_t>(i)])) * 1099511628211ull;
    }
    return std::to_string(status.st_ino) + ":" + std::to_string(status.st_size) + ":" + std::to_string(digest);
}

}  // namespace testsupport
