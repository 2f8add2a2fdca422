#pragma once
// The preview's file functions without the window: saving the shown print
// file together with everything it draws from other files, and checking a
// saved one before the preview shows it.
//
// A saved set lives in one folder under one name N: N.FOL (the print file),
// N.FOF (its form), N_FORMAT-k.FOF (the form of its k-th FORM record) and
// N_<picture> (each picture an IMAGE record names), so the set can be carried
// to another place and opened there. The print file's records are rewritten
// to name the copies.

#include "print/FolDef.h"
#include "print/FolHeader.h"

#include <string>
#include <vector>

namespace fol {

struct SavedPrintFile {
    std::string PrintFile;  // folder/N.FOL
    std::string FormFile;   // folder/N.FOF, empty when no form was shown
};

// The print file's lines (CP932) rewritten for a set saved as folder/name:
// the first "*FORMFILE=" line names the saved form (or nothing; one is put
// under the first line when a form is saved and the file has none), every FORM
// record its copied form, the first CHART record becomes a picture of the
// chart, every IMAGE record names its copied picture. copies receives the
// files to copy, source then destination.
std::vector<std::string> RewriteForSave(const std::vector<std::string>& lines, bool withForm, const std::string& folder,
                                        const std::string& name,
                                        std::vector<std::pair<std::string, std::string>>& copies);

// Saves the shown print file and form file as the set folder/name. A form
// or picture that no longer exists is not copied (its record still names
// the copy, which draws nothing, as the missing original did). Throws
// std::runtime_error or std::system_error when a file cannot be read or
// written; the files are each replaced whole.
SavedPrintFile SavePrintFileSet(const std::string& printFile, const std::string& formFile, const std::string& folder,
                                const std::string& name);

// A saved print file checked for the preview: the error to show, or its
// header's settings.
struct OpenedPrintFile {
    std::string Error;  // the message, empty when the file can be shown
    ReadBackSettings Settings;
};
OpenedPrintFile CheckPrintFileForOpen(const std::string& path);

// The settings a print file's header carries, from the record and into it
// (the form file is not among them: the preview keeps its own).
ReadBackSettings HeaderSettingsOf(const TFOLDEF& record);
void ApplyHeaderSettings(TFOLDEF& record, const ReadBackSettings& settings);

}  // namespace fol
