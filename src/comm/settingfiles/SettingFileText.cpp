/*
 * Converts between setting files on disk and UTF-8 lines, and splits a record line into fields.
 * Reading loads the whole file as bytes, cuts it at CR, LF or CR LF, and converts each line from
 * Shift-JIS (CP932). Writing converts each line the other way, adds CR LF, writes a ".part" file
 * beside the target and renames it over the target. Failures surface as TSettingFileError with the
 * path and, for encoding errors, the 1-based line number.
 */
#include "comm/settingfiles/SettingFileText.h"

#include "comm/settingfiles/SettingFileError.h"
#include "controlrules/StringList2.h"
#include "platform/Cp932.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

bool IsBlankOrControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 1 to 32 count as blank (space, TAB, CR, LF and the other control codes); a NUL byte
    // does not, so it stays inside an unquoted field.
    return byte >= 1 && byte <= ' ';
}

void SkipBlanks(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && IsBlankOrControl(text[pos]))
        ++pos;
}

}  // namespace

std::vector<std::string> ReadSettingFileLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TSettingFileError("ファイル「" + path + "」を開けません。");
    // The file is opened in binary, so CR bytes reach the line splitter unchanged.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw TSettingFileError("ファイル「" + path + "」を読み込めません。");

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        try {
            lines.push_back(cp932::ToUtf8(std::string_view(bytes).substr(start, end - start)));
        } catch (const cp932::TextEncodingError&) {
            throw TSettingFileError("ファイル「" + path + "」の" + std::to_string(lines.size() + 1) +
                                    "行目はShift-JISの文字として読めません。");
        }
        // CR LF is taken as one break, while a lone CR or LF ends a line by itself; for example
        // "a\r\n\nb" gives the lines "a", "", "b".
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

void WriteSettingFileLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        try {
            bytes += cp932::FromUtf8(lines[i]);
        } catch (const cp932::TextEncodingError&) {
            throw TSettingFileError("ファイル「" + path + "」の" + std::to_string(i + 1) +
                                    "行目にShift-JISで書けない文字があります。");
        }
        bytes += "\r\n";
    }
    // Nothing touches the target until the whole text is encoded and written; a failed write
    // removes the partial file.
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(partial.c_str());
            throw TSettingFileError("ファイル「" + path + "」に書き込めません。");
        }
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing target with the complete file.
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::remove(partial.c_str());
        throw TSettingFileError("ファイル「" + path + "」に書き込めません。");
    }
}

bool IsCommentLine(std::string_view line)
{
    return line.starts_with("//");
}

std::vector<std::string> SplitRecordFields(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t pos = 0;
    SkipBlanks(line, pos);
    while (pos < line.size()) {
        if (line[pos] == '"') {
            fields.push_back(ExtractQuotedItem(line, pos, '"'));
        } else {
            const std::size_t start = pos;
            while (pos < line.size() && !IsBlankOrControl(line[pos]) && line[pos] != ',')
                ++pos;
            fields.emplace_back(line.substr(start, pos - start));
        }
        SkipBlanks(line, pos);
        if (pos < line.size() && line[pos] == ',') {
            // A comma that is the line's last byte adds an empty field; for example "a,b," gives
            // "a", "b", "". An unquoted "a b" gives "a", "b".
            if (pos + 1 == line.size())
                fields.emplace_back();
            ++pos;
            SkipBlanks(line, pos);
        }
    }
    return fields;
}
