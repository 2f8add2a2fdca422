#include "comm/webanalysis/DatabaseName.h"

#include "comm/webanalysis/DatabaseFileName.h"

#include <optional>

namespace webanalysis {
namespace {

enum class NameText { Characters, NotUtf8, BeyondThreeBytes };

// The name's characters as the server reads UTF-8: a character of four
// bytes is valid UTF-8 but beyond what the server keeps in a name; an
// overlong form or a stray byte is no UTF-8 at all. (The server takes the
// three-byte forms of U+D800-U+DFFF like any other character.)
NameText Decode(std::string_view name, std::u32string& characters)
{
    for (std::size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07u;
        } else {
            return NameText::NotUtf8;
        }
        if (at + length > name.size())
            return NameText::NotUtf8;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(name[at + i]);
            if ((next & 0xC0u) != 0x80u)
                return NameText::NotUtf8;
            c = (c << 6) | (next & 0x3Fu);
        }
        if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
            return NameText::NotUtf8;
        if (length == 4)
            return NameText::BeyondThreeBytes;
        characters.push_back(c);
        at += length;
    }
    return NameText::Characters;
}

// The server's own test of a name's last character: the blank, tab and
// line-break characters of ASCII.
bool EndsInSpace(const std::u32string& characters)
{
    const char32_t last = characters.back();
    return last == U' ' || (last >= U'\t' && last <= U'\r');
}

}  // namespace

std::string DatabaseNameFault(std::string_view name)
{
    if (name.empty())
        return "データベース名がありません。";
    if (name.find('\0') != std::string_view::npos)
        return "データベース名に使用できない文字(NUL)が含まれています。";
    std::u32string characters;
    switch (Decode(name, characters)) {
    case NameText::NotUtf8:
        return "データベース名に文字として読めないバイトが含まれています。";
    case NameText::BeyondThreeBytes:
        return "データベース名に使用できない文字(U+FFFFを超える文字)が含まれています。";
    case NameText::Characters:
        break;
    }
    if (characters.size() > MaxDatabaseNameLength)
        return "データベース名が" + std::to_string(MaxDatabaseNameLength) + "文字を超えています。";
    if (EndsInSpace(characters))
        return "データベース名の末尾に空白(空白・タブ・改行)があります。";
    if (name.starts_with("#mysql50#"))
        return "データベース名を「#mysql50#」で始めることはできません。";
    if (DatabaseFileNameBytes(characters) > MaxDatabaseFileNameBytes)
        return "データベース名がサーバーのファイル名の長さ(" + std::to_string(MaxDatabaseFileNameBytes) +
               "バイト)を超えています。";
    return {};
}

}  // namespace webanalysis
