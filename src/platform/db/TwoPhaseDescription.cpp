/*
 * Writes and reads the text each member of a two-phase commit is prepared with: a heading line, a
 * "position N" line saying which member this is, then one "member <transaction> <database>" line
 * per member, each line ended by a break. Reading accepts only that exact shape and returns
 * nothing on any departure from it, so text from elsewhere is not taken for a description.
 */
#include "platform/db/TwoPhaseDescription.h"

#include "platform/db/FbError.h"

#include <charconv>

namespace db {

namespace {

constexpr std::string_view Heading = "Ledrix two-phase commit 1";
constexpr std::string_view PositionKey = "position ";
constexpr std::string_view MemberKey = "member ";

// The whole text must be one unsigned 64-bit number: "12" reads as 12, while "", "12x", "-1" or a
// value past the maximum give nothing.
std::optional<std::uint64_t> Number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

std::string WriteTwoPhaseDescription(const TwoPhaseDescription& description)
{
    std::string text(Heading);
    text += '\n';
    text += PositionKey;
    text += std::to_string(description.position);
    text += '\n';
    for (const TwoPhaseMember& member : description.members) {
        // A break in a name would split its member line, and the reader would then reject the
        // whole text.
        if (member.database.find_first_of("\r\n") != std::string::npos)
            throw FbError("a database name with a line break cannot join a distributed transaction");
        text += MemberKey;
        text += std::to_string(member.transaction);
        text += ' ';
        text += member.database;
        text += '\n';
    }
    return text;
}

std::optional<TwoPhaseDescription> ReadTwoPhaseDescription(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;  // every line of ours ends with its break
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() < 2 || lines[0] != Heading || !lines[1].starts_with(PositionKey))
        return std::nullopt;
    const std::optional<std::uint64_t> position = Number(lines[1].substr(PositionKey.size()));
    if (!position)
        return std::nullopt;

    TwoPhaseDescription description;
    description.position = static_cast<std::size_t>(*position);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.starts_with(MemberKey))
            return std::nullopt;
        line.remove_prefix(MemberKey.size());
        // Only the first space ends the number, so a database name may hold spaces: "member 42
        // host:/data/a b.fdb" gives 42 and "host:/data/a b.fdb".
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        const std::optional<std::uint64_t> transaction = Number(line.substr(0, space));
        if (!transaction || space + 1 == line.size())
            return std::nullopt;
        description.members.push_back({*transaction, std::string(line.substr(space + 1))});
    }
    // A group has at least two members, and the position must be the index of one of them.
    if (description.members.size() < 2 || description.position >= description.members.size())
        return std::nullopt;
    return description;
}

}  // namespace db
