#pragma once
// Level-2 member headers of LZH archives.
//
// A level-2 header is 26 fixed bytes (size, method, sizes, time, level,
// data CRC, OS) followed by extended headers, each "type, data, size of the
// next"; ours carry the header CRC (type 0), the file name (type 1) and the
// Unix mode (type 0x50). Sizes are 32-bit: a member of 4 GiB or more cannot
// be written in this form and is refused.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace comm {

struct TLzhMember final {
    std::string Method;  // "-lh5-", "-lh0-", ...
    std::uint64_t CompressedSize = 0;
    std::uint64_t OriginalSize = 0;
    std::uint32_t ModifiedTime = 0;  // Unix time
    std::uint16_t DataCrc = 0;
    std::string Name;                // the file name, without folders
    std::uint64_t HeaderOffset = 0;  // where the header starts in the archive
    std::uint32_t HeaderSize = 0;
};

// The header bytes of a member (sizes, time, CRC and name taken from it).
std::vector<std::uint8_t> BuildLevel2Header(const TLzhMember& member);

// Reads the header at the stream's position, leaving the stream at the
// member's data. Nothing (std::nullopt) at the end mark or the end of the
// file. Throws LzhError for a damaged or unsupported header.
std::optional<TLzhMember> ReadLzhHeader(std::FILE* archive);

}  // namespace comm
