/*
 * Checks that every update unit's SQL file is held in the program exactly as the SQL generator
 * expands it, that a script's AddSql copies a held file into the script line for line, and that
 * the generated C++ source keeps every byte and cuts long texts into pieces. The helpers read
 * files as raw bytes, cut a saved script down to its body, and turn held UTF-8 text into CP932
 * lines, so script and file can be compared line by line.
 */
#include "dbupdate/accounting/AccountingUpdateUnits.h"
#include "dbupdate/runner/EmbeddedSql.h"
#include "dbupdate/system/SystemUpdateUnits.h"
#include "dbupdate/runner/UpdateUnit.h"
#include "dbupdate/sqlgen/SqlEmbed.h"
#include "dbupdate/sqlgen/SqlInclude.h"

#include "UpdateTestSupport.h"

#include "platform/Cp932.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace updtest;

std::string ReadText(const fs::path& path)
{
    // Binary mode, so line ends and multibyte bytes reach the expansion exactly as stored.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a saved script between its CONNECT line and its stamp.
std::vector<std::string> ScriptBody(const TUpdateScript& script, std::size_t stampLines)
{
    std::vector<std::string> lines;
    std::string text = script.Text();
    // Each pass takes the text before the next CRLF as one line and erases it together with its
    // CRLF; any text after the last CRLF is not taken.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2))
        lines.push_back(text.substr(0, at));
    // Drops the first three lines, which end with the CONNECT line, and drops the stamp's lines
    // plus two more from the end.
    return {lines.begin() + 3, lines.end() - static_cast<std::ptrdiff_t>(stampLines + 2)};
}

// The file's lines as the script carries them: CP932, no line ends.
std::vector<std::string> FileLines(const std::string& utf8)
{
    std::vector<std::string> lines;
    std::string text = utf8;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(cp932::FromUtf8(line));
    return lines;
}

TEST(EmbeddedSql, TheProgramHoldsEveryUnitFileExpanded)
{
    std::vector<std::string> sourceNames;
    // Every .sql file under the source folder, at any depth, must be held under its relative path
    // with forward slashes, such as "accounting/022/carry-forward.sql".
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(LEDRIX_UNIT_SQL_SOURCE_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".sql")
            continue;
        const std::string name = entry.path().lexically_relative(LEDRIX_UNIT_SQL_SOURCE_DIR).generic_string();
        sourceNames.push_back(name);
        const std::string* embedded = embeddedsql::Find(name);
        ASSERT_NE(embedded, nullptr) << name;
        EXPECT_EQ(*embedded, sqlgen::ExpandSqlFile(entry.path(), ReadText)) << name;
        EXPECT_EQ(embedded->find("/*@"), std::string::npos) << name;
    }
    std::sort(sourceNames.begin(), sourceNames.end());
    // Names() must list exactly the files on disk, in sorted order, with none extra.
    EXPECT_EQ(embeddedsql::Names(), sourceNames);
    EXPECT_EQ(embeddedsql::Find("accounting/011/no-such-file.sql"), nullptr);
}

class AddSqlTest : public ::testing::Test {
protected:
    // Each test points the globals at its own new folder.
    void SetUp() override { PointGlobalsAt(folder_.Path()); }
    const testsupport::UniqueFolder folder_{"ledrix-addsql"};
    SavedGlobals saved_;
};

TEST_F(AddSqlTest, EveryLineOfTheFileAsItStands)
{
    struct Case {
        TUpdateUnitShape shape;
        const char* name;
        const char* file;  // as the program holds it
        std::size_t stampLines;
    };
    const Case cases[] = {
        // Word lists expanded, a line ending in a blank kept.
        {sysupdate::SystemShape(4, 0, 0, false), "company-code-and-eras.sql", "system/400/company-code-and-eras.sql",
         1},
        // Empty lines kept.
        {accupdate::AccountingShape(0, 2, 2), "carry-forward.sql", "accounting/022/carry-forward.sql", 2},
        // Another unit's file of the same list.
        {sysupdate::SystemShape(3, 0, 0, false), "../031/version-rec-body.sql", "system/031/version-rec-body.sql", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUpdateScript script(c.shape);
        // The name is resolved against the unit's own folder: SystemShape(4, 0, 0, false) gives
        // system/400, so "../031/version-rec-body.sql" reaches system/031.
        script.AddSql(c.name);
        const std::string* text = embeddedsql::Find(c.file);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(ScriptBody(script, c.stampLines), FileLines(*text));
    }
    TUpdateScript script(sysupdate::SystemShape(4, 0, 0, false));
    script.AddSql("company-code-and-eras.sql");
    EXPECT_NE(script.Text().find("ALTER TABLE CHILD_SERVERDATALIST ADD DATACODE"), std::string::npos);
    // The CRLF inside the file's text is kept, together with the blank that ends the line before
    // it.
    EXPECT_NE(script.Text().find("UPDATE SYSTEMINI SET RESERVE2=63 \r\nWHERE (REC=10)"), std::string::npos);
}

TEST_F(AddSqlTest, AFileTheProgramDoesNotHoldIsAnError)
{
    TUpdateScript script(accupdate::AccountingShape(0, 2, 2));
    // A missing file, or a name with path parts after a file, throws rather than adding anything.
    for (const char* name :
         {"no-such-file.sql", "../022/carry-forward.sql/..", "../../system/400/company-code-and-eras.sql/x"})
        EXPECT_THROW(script.AddSql(name), TUpdateScriptError) << name;
}

TEST(SqlEmbedSource, EveryByteSurvivesAndLongTextsComeInPieces)
{
    const std::string tricky =
        "SELECT '\"\\?"
        "?=' FROM T; -- 仮受\r\n)sql\"\n";
    std::string longText;
    // The loop stops only once the text is longer than one piece, so it must be split.
    while (longText.size() <= sqlgen::PieceBytes)
        longText += "INSERT INTO T VALUES (1);\n";
    const std::string source = sqlgen::EmbeddedSqlSource({{"a/tricky.sql", tricky}, {"b/long.sql", longText}});

    // Only printable ASCII reaches the source, "?" and the rest as octal.
    EXPECT_TRUE(std::all_of(source.begin(), source.end(),
                            [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7F && c != '?'); }));
    // Quote and backslash keep their escapes, while "?", the CP932 bytes and CR LF come out in
    // octal.
    EXPECT_NE(source.find(R"("SELECT '\"\\\077\077=' FROM T; -- \344\273\256\345\217\227\015\012")"),
              std::string::npos);
    EXPECT_NE(source.find(R"(")sql\"\012")"), std::string::npos);
    // The long text: two pieces, the first cut after a line end.
    const std::size_t longAt = source.find("\"b/long.sql\"");
    ASSERT_NE(longAt, std::string::npos);
    std::size_t pieces = 0;
    // Counts the pieces from the long file's name onward, which assumes that file comes last in
    // the source.
    for (std::size_t at = longAt; (at = source.find("std::string_view(", at)) != std::string::npos; ++at)
        ++pieces;
    EXPECT_EQ(pieces, 2u);
    // Every line is 26 bytes, so the first piece holds as many whole lines as fit in PieceBytes:
    // with PieceBytes 100 it would hold 78 bytes.
    const std::size_t firstLength = (sqlgen::PieceBytes / 26) * 26;
    EXPECT_NE(source.find(", " + std::to_string(firstLength) + "),", longAt), std::string::npos);
}

}  // namespace
