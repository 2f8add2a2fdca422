#include "foundation/files/FileIdentity.h"

#include <sys/stat.h>

#include <charconv>
#include <vector>

namespace {

std::optional<TFileIdentity> IdentityOf(const std::string& path, bool folder)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)))
        return std::nullopt;
    TFileIdentity identity;
    identity.Device = static_cast<std::uint64_t>(st.st_dev);
    identity.Inode = static_cast<std::uint64_t>(st.st_ino);
    if (!folder) {
        identity.Size = static_cast<std::int64_t>(st.st_size);
        identity.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return identity;
}

template <typename T>
bool Parse(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::optional<TFileIdentity> FileIdentityOf(const std::string& path)
{
    return IdentityOf(path, false);
}

std::optional<TFileIdentity> FolderIdentityOf(const std::string& path)
{
    return IdentityOf(path, true);
}

std::string IdentityText(const TFileIdentity& identity)
{
    std::string text = std::to_string(identity.Device) + ":" + std::to_string(identity.Inode);
    if (identity.Size >= 0)
        text += ":" + std::to_string(identity.Size) + ":" + std::to_string(identity.ModifiedNs);
    return text;
}

std::optional<TFileIdentity> IdentityFromText(const std::string& text)
{
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    TFileIdentity identity;
    if ((parts.size() != 2 && parts.size() != 4) || !Parse(parts[0], identity.Device) ||
        !Parse(parts[1], identity.Inode))
        return std::nullopt;
    if (parts.size() == 4 && (!Parse(parts[2], identity.Size) || !Parse(parts[3], identity.ModifiedNs) ||
                              identity.Size < 0 || identity.ModifiedNs < 0))
        return std::nullopt;
    return identity;
}

bool StillFile(const std::string& path, const TFileIdentity& identity)
{
    const std::optional<TFileIdentity> now = FileIdentityOf(path);
    return identity.Size >= 0 && now && *now == identity;
}

bool StillFolder(const std::string& path, const TFileIdentity& identity)
{
    const std::optional<TFileIdentity> now = FolderIdentityOf(path);
    return identity.Size < 0 && now && *now == identity;
}
