#include "comm/webanalysis/DatabaseName.h"

#include <algorithm>

namespace webanalysis {

std::string DatabaseNameFault(std::string_view name)
{
    if (name.find('\0') != std::string_view::npos)
        return "データベース名に使用できない文字(NUL)が含まれています。";
    // The server counts characters, not bytes: every byte but a UTF-8
    // continuation byte starts one.
    const auto characters = static_cast<std::size_t>(
        std::count_if(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    if (characters > MaxDatabaseNameLength)
        return "データベース名が" + std::to_string(MaxDatabaseNameLength) + "文字を超えています。";
    if (!name.empty() && name.back() == ' ')
        return "データベース名の末尾に空白があります。";
    return {};
}

}  // namespace webanalysis
