/*
 * Computes the run's result from the log, maps item kinds to display texts, and writes the log as
 * a Shift-JIS file in CSV or tab-separated form.
 */
#include "comm/cashbook/ProcessLog.h"

#include "platform/Cp932.h"

#include <fstream>
#include <stdexcept>

std::int32_t TZorvathSyoriLog::Result() const
{
    for (const TZorvathSyoriInfo& item : items_)
        if (item.Kind == SyoriKindError)
            return item.Code;
    // For example, items with codes 0 and 201 and no error give 201; a code-1 item anywhere among
    // them makes the result 1.
    if (HasCode(1))
        return 1;
    return items_.empty() ? 0 : items_.back().Code;
}

bool TZorvathSyoriLog::HasCode(std::int32_t code) const
{
    for (const TZorvathSyoriInfo& item : items_)
        if (item.Code == code)
            return true;
    return false;
}

std::string SyoriKindText(std::uint8_t kind)
{
    switch (kind) {
    case SyoriKindInformation:
        return "情報";
    case SyoriKindWarning:
        return "警告";
    case SyoriKindError:
        return "エラー";
    default:
        return "";
    }
}

void WriteSyoriLogFile(const std::string& path, const TZorvathSyoriLog& log, bool csv)
{
    const std::string quote = csv ? "'" : "";
    const std::string separator = csv ? "," : "\t";
    std::string text;
    for (const TZorvathSyoriInfo& item : log.Items()) {
        for (const std::string& field : {SyoriKindText(item.Kind), std::to_string(item.Code), item.Message})
            text += quote + cp932::FromUtf8(field) + quote + separator;
        // The record ends with CR LF and is then written as a line of its
        // own, so an empty line follows every record.
        text += "\r\n\r\n";
    }
    // Replaces any existing file. The stream state is checked after close, so a failed open, write
    // or close all throw.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file)
        throw std::runtime_error("ログファイルを書き込めません: " + path);
}
