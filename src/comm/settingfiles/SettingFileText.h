#pragma once
// The text form of a setting file: Shift-JIS lines ended by CR LF, "//"
// comment lines, and records of comma-separated fields.

#include <string>
#include <string_view>
#include <vector>

// The file's lines in UTF-8. CR LF, LF or CR end a line; a break at the very
// end adds no empty line. Throws TSettingFileError when the file cannot be
// opened or holds bytes that are not Shift-JIS text.
std::vector<std::string> ReadSettingFileLines(const std::string& path);

// Writes the lines as Shift-JIS with CR LF into a file beside the target and
// moves it into place, so the target is replaced only by a whole file.
// Throws TSettingFileError (the target untouched) when a line cannot be
// written in Shift-JIS or the file cannot be written.
void WriteSettingFileLines(const std::string& path, const std::vector<std::string>& lines);

// A line whose first two bytes are "//".
bool IsCommentLine(std::string_view line);

// The fields of a record line, read as comma text: blanks and control
// characters before a field are skipped; a field in double quotes loses
// them (a doubled quote inside stands for one); an unquoted field ends at
// the first blank or comma, and what follows a blank is the next field; a
// comma that ends the line adds an empty last field.
std::vector<std::string> SplitRecordFields(std::string_view line);
