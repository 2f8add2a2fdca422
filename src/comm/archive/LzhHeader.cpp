/*
 * Writes and parses level-2 LZH member headers as little-endian byte vectors. BuildLevel2Header
 * lays out the 26 fixed bytes and a chain of extended headers, then computes a CRC-16 over the
 * whole header while its CRC field is zero and patches the result in. ReadLzhHeader walks the same
 * chain, takes the name and the position of the CRC field, and recomputes that CRC with the field
 * zeroed. Both use the same offsets: size at 0, method at 2 to 6, sizes at 7 and 11, time at 15,
 * level at 20, data CRC at 21 and the first extended size at 24.
 */
#include "comm/archive/LzhHeader.h"

#include "comm/archive/Crc16.h"
#include "comm/archive/LhDecoder.h"

namespace comm {
namespace {

// The fixed part includes the two bytes at 24 that hold the size of the first extended header.
constexpr std::size_t kFixedSize = 26;
constexpr std::uint8_t kLevel = 2;
constexpr std::uint8_t kUnixOs = 'U';

// Little-endian: Put32 of 0x12345678 appends 78 56 34 12.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

std::uint32_t Get16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return Get16(b, at) | (Get16(b, at + 2) << 16);
}

// An extended header: its type and data; the size of the next one follows.
void PutExtended(std::vector<std::uint8_t>& b, std::uint8_t type, const std::vector<std::uint8_t>& data)
{
    b.push_back(type);
    b.insert(b.end(), data.begin(), data.end());
}

}  // namespace

std::vector<std::uint8_t> BuildLevel2Header(const TLzhMember& member)
{
    // Checked first, because the fixed fields hold only 32 bits.
    if (member.CompressedSize > 0xFFFFFFFFu || member.OriginalSize > 0xFFFFFFFFu)
        throw LzhError("a member of 4 GiB or more cannot be stored in an LZH archive");
    struct TExtended {
        std::uint8_t Type;
        std::vector<std::uint8_t> Data;
    };
    // The CRC entry's two zero bytes are both its placeholder and the value the CRC is computed
    // over; the mode bytes read 0x0180 little-endian.
    std::vector<TExtended> extended{
        {0x00, {0, 0}},
        {0x01, std::vector<std::uint8_t>(member.Name.begin(), member.Name.end())},
        {0x50, {0x80, 0x01}},  // mode 0600: the data is private
    };
    // Example: the name "a.txt" gives 26 + 5 + 8 + 5 = 44 bytes.
    auto total = [&] {
        std::size_t size = kFixedSize;
        for (const auto& e : extended)
            size += 3 + e.Data.size();
        return size;
    };
    // A header whose size has a low byte of 0 would read as the end mark;
    // the time header then shifts it.
    if ((total() & 0xFF) == 0) {
        // A 7-byte time entry added to a multiple of 256 leaves a low byte of 7, so one entry is
        // always enough.
        std::vector<std::uint8_t> time;
        Put32(time, member.ModifiedTime);
        extended.push_back({0x54, time});
    }
    const std::size_t size = total();
    if (size > 0xFFFF)
        throw LzhError("the member's name is too long for an LZH header");

    std::vector<std::uint8_t> b;
    b.reserve(size);
    Put16(b, static_cast<std::uint32_t>(size));
    b.insert(b.end(), member.Method.begin(), member.Method.end());
    Put32(b, static_cast<std::uint32_t>(member.CompressedSize));
    Put32(b, static_cast<std::uint32_t>(member.OriginalSize));
    Put32(b, member.ModifiedTime);
    b.push_back(0x20);  // the archive attribute
    b.push_back(kLevel);
    Put16(b, member.DataCrc);
    b.push_back(kUnixOs);
    // The first entry's size is the last fixed field; each later size trails the entry before it,
    // and 0 follows the last entry.
    Put16(b, static_cast<std::uint32_t>(3 + extended.front().Data.size()));
    for (std::size_t i = 0; i < extended.size(); ++i) {
        PutExtended(b, extended[i].Type, extended[i].Data);
        Put16(b, i + 1 < extended.size() ? static_cast<std::uint32_t>(3 + extended[i + 1].Data.size()) : 0u);
    }
    // The CRC field still holds zeros here, the same bytes the reader restores before it checks.
    const std::uint16_t crc = UpdateCrc16(0, b.data(), b.size());
    // Offset 26 is the type byte of the type-0 entry, so its CRC data sits at 27 and 28.
    b[kFixedSize + 1] = static_cast<std::uint8_t>(crc);
    b[kFixedSize + 2] = static_cast<std::uint8_t>(crc >> 8);
    return b;
}

std::optional<TLzhMember> ReadLzhHeader(std::FILE* archive)
{
    TLzhMember member;
    // Recorded before reading, so PackFile can copy a member starting from its header.
    member.HeaderOffset = static_cast<std::uint64_t>(::ftello(archive));
    std::vector<std::uint8_t> b(2);
    const std::size_t got = std::fread(b.data(), 1, 2, archive);
    // A single 0 byte (or nothing) ends the archive: a header's size never
    // has a low byte of 0.
    if (got == 0 || b[0] == 0)
        return std::nullopt;
    if (got < 2)
        throw LzhError("the archive ends inside a header");
    const std::size_t size = Get16(b, 0);
    // Rejects sizes too small for the fixed part, so the fixed-offset reads below stay inside b.
    if (size < kFixedSize)
        throw LzhError("a header of the archive is too short");
    b.resize(size);
    if (std::fread(b.data() + 2, 1, size - 2, archive) != size - 2)
        throw LzhError("the archive ends inside a header");
    if (b[20] != kLevel)
        throw LzhError("the archive has a header level other than 2");
    member.Method.assign(b.begin() + 2, b.begin() + 7);
    member.CompressedSize = Get32(b, 7);
    member.OriginalSize = Get32(b, 11);
    member.ModifiedTime = Get32(b, 15);
    member.DataCrc = static_cast<std::uint16_t>(Get16(b, 21));
    member.HeaderSize = static_cast<std::uint32_t>(size);

    std::optional<std::size_t> crcAt;
    std::size_t at = kFixedSize;
    // next is the full size of the entry at offset at, including its type byte and its trailing
    // size.
    std::size_t next = Get16(b, 24);
    while (next != 0) {
        // Keeps the reads of b[at] and of the trailing size inside the header.
        if (next < 3 || at + next > size)
            throw LzhError("an extended header of the archive is damaged");
        const std::uint8_t type = b[at];
        const std::size_t dataSize = next - 3;
        // A type-0 entry with less than 2 data bytes is skipped, and the CRC then goes unchecked.
        if (type == 0x00 && dataSize >= 2)
            crcAt = at + 1;
        else if (type == 0x01)
            member.Name.assign(b.begin() + static_cast<std::ptrdiff_t>(at + 1),
                               b.begin() + static_cast<std::ptrdiff_t>(at + 1 + dataSize));
        const std::size_t following = Get16(b, at + next - 2);
        at += next;
        next = following;
    }
    // A header without a CRC entry is accepted without a check.
    if (crcAt) {
        const std::uint16_t stored = static_cast<std::uint16_t>(Get16(b, *crcAt));
        // Zeroing the field gives back the bytes the writer computed its CRC over.
        b[*crcAt] = b[*crcAt + 1] = 0;
        if (UpdateCrc16(0, b.data(), b.size()) != stored)
            throw LzhError("a header of the archive fails its CRC");
    }
    return member;
}

}  // namespace comm
