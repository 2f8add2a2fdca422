/*
 * Helpers for setting files held as a list of text lines: escaping double quotes as two single
 * quotes, writing a comment header with kind, file version, data name, data kind, data version and
 * date, and checking a read header by its kind line and major version.
 */
#include "comm/settingfiles/BaseLoader.h"

#include "foundation/companydata/AccInfoReader.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/StringUtils.h"
#include "platform/DateTime.h"
#include "platform/NumberText.h"

namespace {

const std::string KindLine = "// ファイル種別: ";
const std::string VersionLine = "// ファイルVer : ";

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted text, so replacements are not rescanned. Example:
    // `a"b` becomes `a''b`.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// The kind of the open data; a kind this program does not know is written
// as "不明" rather than stopping the file.
std::string DataKindText(std::int32_t dataType)
{
    try {
        return DataTypeName(dataType);
    } catch (const std::runtime_error&) {
        return "不明";
    }
}

}  // namespace

TBaseLoader::TBaseLoader(db::Database& database, db::Transaction& transaction)
    : database_(&database), transaction_(&transaction)
{}

std::string TBaseLoader::EscapeText(std::string_view text, int strip)
{
    // Strip 1 removes control characters before escaping.
    return ReplaceAll(strip == 1 ? DelCtrlChars(text) : std::string(text), "\"", "''");
}

std::string TBaseLoader::UnescapeText(std::string_view text, int strip)
{
    return ReplaceAll(strip == 1 ? DelCtrlChars(text) : std::string(text), "''", "\"");
}

void TBaseLoader::WriteFileHeader()
{
    // The kind and version lines are written only when set. CheckFileHeader needs the kind line.
    if (!FileKind.empty())
        Lines.push_back(KindLine + FileKind);
    if (!FileVersion.empty())
        Lines.push_back(VersionLine + FileVersion);
    Lines.push_back("// データ名    : " + DataName);
    Lines.push_back("// データ種別  : " + DataKindText(DataType));
    Lines.push_back("// データVer   : " + DataVersionText);
    Lines.push_back("// 作成日      : " + FormatDateTime("yyyy/mm/dd", Now()));
}

bool TBaseLoader::CheckFileHeader() const
{
    bool kindFound = false;
    std::string fileVersion;
    for (const std::string& line : Lines) {
        // The kind line must match exactly, spacing included.
        if (line == KindLine + FileKind)
            kindFound = true;
        // A version line may appear anywhere; the last one found wins.
        if (line.find(VersionLine) != std::string::npos)
            fileVersion = TrimZen(ReplaceAll(line, VersionLine, ""));
    }
    if (!kindFound)
        return false;
    // Only the major numbers are compared, and only when the file gives a version. Example: "2.1"
    // against "2.3" passes.
    if (VersionCheck == 1 && !fileVersion.empty())
        return MajorVersion(fileVersion) == MajorVersion(FileVersion);
    return true;
}

int MajorVersion(std::string_view version)
{
    const std::size_t dot = version.find('.');
    // Exactly one dot is required. "2" and "2.1.0" give 0, as does "a.1", so versions that are not
    // in that form all count as major version 0.
    if (dot == std::string_view::npos || version.find('.', dot + 1) != std::string_view::npos)
        return 0;
    return StrToIntDef(version.substr(0, dot), 0);
}
