#pragma once
// What a data folder holds besides the data's own files, for the delete's
// consent: the delete removes the folder whole, so whatever else lies in it
// goes too and the operator must be told before he agrees. The data's own
// files are its database and information file, the backup the program
// saves beside them by default, and the copies the program's steps set the
// database aside under (DataFileSetAside.h).

#include <cstdint>
#include <string>
#include <vector>

struct TForeignContents {
    std::vector<std::string> Names;  // the folder's own entries that are not the data's, sorted
    std::int32_t Files = 0;          // files (and links) among and below them
    std::int32_t Folders = 0;        // folders among and below them
    bool Empty() const { return Names.empty(); }
};

// The folder's foreign contents; links are counted, never followed. A
// folder that cannot be read (or is not there) has none to tell.
TForeignContents ForeignContentsOf(const std::string& folder);

// Added to the consent's label where there are any, so that they are seen
// before the operator agrees.
inline constexpr const char* ForeignContentsNote = "\rデータ以外のファイルも一緒に削除されます。";

// The consent box's lines that tell them (none when there are none): a
// few names and how many files and folders go with the data.
std::vector<std::string> ForeignContentsLines(const TForeignContents& contents);
