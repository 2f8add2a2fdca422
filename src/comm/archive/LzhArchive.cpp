/*
 * Carries out the archiver's pack, extract and check commands on level-2 LZH archives. It walks
 * the members with ReadLzhHeader and moves each member's bytes in 64 KiB chunks. PackFile copies
 * the other members of an existing archive into a PendingFile and writes a placeholder header. It
 * then streams the file through Lh5Encoder, rewrites the header with the real sizes and CRC, and
 * adds the end mark. ExtractArchive first weighs the declared sizes against free space, then
 * decodes each member through DecodeMember into its own PendingFile. Every visitor given to
 * ForEachMember must leave the stream just after its member's data, because the next header is
 * read from that position.
 */
#include "comm/archive/LzhArchive.h"

#include "comm/archive/Crc16.h"
#include "comm/archive/Lh5Encoder.h"
#include "comm/archive/LhDecoder.h"
#include "comm/archive/LzhHeader.h"
#include "comm/archive/PendingFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <vector>

namespace comm {
namespace {

// Buffer size for stored copies, archive copying and reading the file being packed: 65536 bytes.
constexpr std::size_t kChunk = std::size_t{1} << 16;

// Lets FilePtr close its stream on every exit path, including a throw.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Returns an open stream or throws std::system_error carrying the errno that fopen left.
FilePtr OpenForReading(const std::string& path)
{
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    return file;
}

// Text after the last slash: "/tmp/a.txt" gives "a.txt", "a.txt" stays as it is, and "dir/" gives
// "", which CheckMemberName then refuses.
std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Maps only the three compressed methods DecodeLh handles; "-lh0-", "-lhd-" and anything else
// yield nullopt.
std::optional<lh::TMethod> MethodOf(const std::string& method)
{
    if (method == "-lh5-")
        return lh::kLh5;
    if (method == "-lh6-")
        return lh::kLh6;
    if (method == "-lh7-")
        return lh::kLh7;
    return std::nullopt;
}

// Decodes the member whose data starts at the stream's position into the
// sink and checks its CRC; leaves the stream after the member's data.
void DecodeMember(std::FILE* archive, const TLzhMember& member, const ByteSink& sink)
{
    // Remembered so the stream can be placed after the data at the end, however much the decoder
    // actually read.
    const auto dataStart = ::ftello(archive);
    std::uint64_t left = member.CompressedSize;
    // Reads are capped at what is left of CompressedSize, so the decoder cannot run into the next
    // header; once left reaches 0 the source returns 0, which is the end of the stream.
    const ByteSource source = [&](std::uint8_t* data, std::size_t size) -> std::size_t {
        const std::size_t n =
            std::fread(data, 1, static_cast<std::size_t>(std::min<std::uint64_t>(size, left)), archive);
        left -= n;
        return n;
    };
    std::uint16_t crc = 0;
    std::uint64_t produced = 0;
    // Wraps the caller's sink so that the CRC-16 and the byte count cover exactly the bytes handed
    // on.
    const ByteSink checked = [&](const std::uint8_t* data, std::size_t size) {
        crc = UpdateCrc16(crc, data, size);
        produced += size;
        sink(data, size);
    };
    // Stored members are copied unchanged, so both sizes must match.
    if (member.Method == "-lh0-") {
        if (member.CompressedSize != member.OriginalSize)
            throw LzhError("a stored member's sizes differ");
        std::vector<std::uint8_t> buffer(kChunk);
        while (std::size_t n = source(buffer.data(), buffer.size()))
            checked(buffer.data(), n);
    } else if (const auto method = MethodOf(member.Method)) {
        DecodeLh(*method, source, member.OriginalSize, checked);
    } else {
        throw LzhError("the archive holds a member of the unknown method " + member.Method);
    }
    // The sink has already received every byte by now, so a caller writing a file must drop it on
    // this throw, as a PendingFile that is never committed does.
    if (produced != member.OriginalSize || crc != member.DataCrc)
        throw LzhError("the member " + member.Name + " is damaged (its size or CRC differs)");
    // Seeks from the data start rather than trusting the stream position, because the decoder may
    // stop before it has consumed all the compressed bytes.
    if (::fseeko(archive, dataStart + static_cast<off_t>(member.CompressedSize), SEEK_SET) != 0)
        throw LzhError("the archive is damaged");
}

bool IsDirectoryEntry(const TLzhMember& member)
{
    return member.Method == "-lhd-";
}

// A member's name as a file name of its own: no folders, no way out of the
// target folder.
void CheckMemberName(const std::string& name)
{
    // "../x" and "a/b" both fail on '/', so an extracted file can only land directly in the target
    // folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find('\xFF') != std::string::npos)
        throw LzhError("the archive holds a member with the unusable name \"" + name + "\"");
}

// Calls visit for each member with the stream at its data; visit must leave
// the stream after the data.
void ForEachMember(std::FILE* archive, const std::function<void(const TLzhMember&)>& visit)
{
    // Stops at the end mark or at the end of the file; a damaged header throws out of the loop.
    while (const auto member = ReadLzhHeader(archive))
        visit(*member);
}

// Copies exactly size bytes; a read that returns nothing before then throws instead of writing a
// truncated member.
void CopyBytes(std::FILE* from, std::FILE* to, std::uint64_t size, const std::string& name)
{
    std::vector<std::uint8_t> buffer(kChunk);
    while (size > 0) {
        const std::size_t n =
            std::fread(buffer.data(), 1, static_cast<std::size_t>(std::min<std::uint64_t>(size, kChunk)), from);
        if (n == 0)
            throw LzhError("the archive " + name + " ends early");
        WriteAll(to, buffer.data(), n, name);
        size -= n;
    }
}

// Splits a command line at blanks; a double quote starts and ends a part
// that may hold blanks.
std::vector<std::string> SplitCommandLine(const std::string& line)
{
    // Example: a "my file.lzh" out/ gives the three parts a, my file.lzh and out/ with the quotes
    // dropped; ab"c d"e gives the one part abc de, and "" gives an empty part.
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string part;
        bool quoted = false;
        // While quoted is set, a blank stays inside the current part instead of ending it.
        for (; i < line.size() && (quoted || line[i] != ' '); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else
                part += line[i];
        }
        if (quoted)
            throw LzhError("a quote of the command line is not closed");
        parts.push_back(part);
    }
    return parts;
}

}  // namespace

void PackFile(const std::string& archive, const std::string& file)
{
    // Opened first, so a missing file fails before any temporary archive is created.
    const FilePtr source = OpenForReading(file);
    struct stat info {};
    if (::fstat(::fileno(source.get()), &info) != 0 || !S_ISREG(info.st_mode))
        throw LzhError(file + " is not a file");

    TLzhMember member;
    member.Method = "-lh5-";
    member.Name = BaseName(file);
    // The placeholder header carries the size fstat reports; after encoding it is replaced by the
    // count of bytes actually read.
    member.ModifiedTime = static_cast<std::uint32_t>(info.st_mtime);
    member.OriginalSize = static_cast<std::uint64_t>(info.st_size);
    CheckMemberName(member.Name);

    // The new archive is built beside the old one and takes its name only at Commit, so the old
    // archive stays readable while its members are copied.
    PendingFile target(archive);
    std::FILE* out = target.Stream();
    // "a" adds to an archive: its other members are kept as they are.
    if (FilePtr existing{std::fopen(archive.c_str(), "rb")}) {
        // Each kept member is copied from HeaderOffset, header and data together; a member with
        // the packed file's name is skipped, so the new copy stands in its place.
        ForEachMember(existing.get(), [&](const TLzhMember& old) {
            if (old.Name == member.Name) {
                ::fseeko(existing.get(), static_cast<off_t>(old.CompressedSize), SEEK_CUR);
                return;
            }
            ::fseeko(existing.get(), static_cast<off_t>(old.HeaderOffset), SEEK_SET);
            CopyBytes(existing.get(), out, old.HeaderSize + old.CompressedSize, archive);
        });
    }

    // Where the placeholder starts, so the header can be rewritten once the sizes and the CRC are
    // known.
    const auto headerAt = ::ftello(out);
    const auto placeholder = BuildLevel2Header(member);
    // BuildLevel2Header already throws here when fstat reports 4 GiB or more, before any data is
    // encoded; the compressed data follows directly after this header.
    WriteAll(out, placeholder.data(), placeholder.size(), archive);

    std::uint16_t crc = 0;
    std::uint64_t read = 0;
    // Each compressed piece is added to member.CompressedSize and written straight to the archive.
    Lh5Encoder encoder([&](const std::uint8_t* data, std::size_t size) {
        member.CompressedSize += size;
        WriteAll(out, data, size, archive);
    });
    std::vector<std::uint8_t> buffer(kChunk);
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), source.get())) {
        crc = UpdateCrc16(crc, buffer.data(), n);
        read += n;
        encoder.Write(buffer.data(), n);
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells the two apart.
    if (std::ferror(source.get()))
        throw std::system_error(errno, std::generic_category(), "cannot read " + file);
    // Flushes the encoder's remaining output, so CompressedSize is final before the header is
    // rebuilt.
    encoder.Finish();
    member.OriginalSize = read;
    member.DataCrc = crc;

    const auto header = BuildLevel2Header(member);  // same size: only numbers changed
    // The end of the compressed data, where the end mark goes once the header has been patched.
    const auto endAt = ::ftello(out);
    if (::fseeko(out, headerAt, SEEK_SET) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot write " + archive);
    WriteAll(out, header.data(), header.size(), archive);
    if (::fseeko(out, endAt, SEEK_SET) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot write " + archive);
    // The single 0 byte that ReadLzhHeader takes as the end of the archive.
    const std::uint8_t endMark = 0;
    WriteAll(out, &endMark, 1, archive);
    // Only here does the archive take its name; a throw anywhere above leaves the old archive
    // untouched.
    target.Commit();
}

// Refuses, before anything is written, an archive whose members together
// declare more than the folder's file system has free: a small hostile
// archive must not fill the disk.
void CheckFreeSpace(std::FILE* archive, const std::string& folder)
{
    // A 64-bit total, so the sum of many 32-bit member sizes cannot wrap.
    std::uint64_t total = 0;
    ForEachMember(archive, [&](const TLzhMember& member) {
        if (!IsDirectoryEntry(member))
            total += member.OriginalSize;
        if (::fseeko(archive, static_cast<off_t>(member.CompressedSize), SEEK_CUR) != 0)
            throw LzhError("the archive is damaged");
    });
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read the free space of " + folder);
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 bytes allow 4096000 bytes.
    const std::uint64_t available = std::uint64_t{space.f_bavail} * space.f_frsize;
    if (total > available)
        throw LzhError("the archive's members need " + std::to_string(total) + " bytes; " + folder + " has " +
                       std::to_string(available) + " free");
    // Puts the stream back at the first header for the extraction walk that follows.
    std::rewind(archive);
}

void ExtractArchive(const std::string& archive, const std::string& folder)
{
    const FilePtr in = OpenForReading(archive);
    // An empty folder means the current one; "out" becomes "out/" and "out/" is kept, so a member
    // name can simply be appended.
    const std::string base = folder.empty() ? std::string(".") : folder;
    const std::string prefix = base.back() == '/' ? base : base + "/";
    CheckFreeSpace(in.get(), prefix);
    ForEachMember(in.get(), [&](const TLzhMember& member) {
        // Directory entries create nothing, since extracted names carry no folders.
        if (IsDirectoryEntry(member)) {
            ::fseeko(in.get(), static_cast<off_t>(member.CompressedSize), SEEK_CUR);
            return;
        }
        CheckMemberName(member.Name);
        const std::string target = prefix + member.Name;
        PendingFile out(target);
        DecodeMember(in.get(), member,
                     [&](const std::uint8_t* data, std::size_t size) { WriteAll(out.Stream(), data, size, target); });
        out.Commit();
        // The time is set only after the file has its final name; access and modification time
        // both get the member's time.
        const struct timespec times[2] = {{static_cast<time_t>(member.ModifiedTime), 0},
                                          {static_cast<time_t>(member.ModifiedTime), 0}};
        ::utimensat(AT_FDCWD, target.c_str(), times, 0);
    });
}

void CheckArchive(const std::string& archive)
{
    const FilePtr in = OpenForReading(archive);
    // Directory entries count too, so an archive that holds only directory entries still passes.
    int members = 0;
    ForEachMember(in.get(), [&](const TLzhMember& member) {
        ++members;
        if (IsDirectoryEntry(member)) {
            ::fseeko(in.get(), static_cast<off_t>(member.CompressedSize), SEEK_CUR);
            return;
        }
        // Decodes into a sink that drops the bytes, so only DecodeMember's size and CRC checks
        // remain.
        DecodeMember(in.get(), member, [](const std::uint8_t*, std::size_t) {});
    });
    if (members == 0)
        throw LzhError(archive + " holds no member");
}

int Unlha(const std::string& commandLine)
{
    try {
        const auto parts = SplitCommandLine(commandLine);
        // The command letter is accepted in either case; any other shape of command line returns
        // 1, and any exception, including an unclosed quote, returns 2.
        if (parts.size() == 3 && (parts[0] == "a" || parts[0] == "A")) {
            PackFile(parts[1], parts[2]);
            return 0;
        }
        if (parts.size() == 3 && (parts[0] == "e" || parts[0] == "E")) {
            ExtractArchive(parts[1], parts[2]);
            return 0;
        }
        return 1;
    } catch (const std::exception&) {
        return 2;
    }
}

bool UnlhaCheckArchive(const std::string& archive, int /*mode*/)
{
    // Any exception from opening, reading headers or decoding turns into false.
    try {
        CheckArchive(archive);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace comm
