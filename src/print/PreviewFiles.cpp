/*
 * Saves a print file as a set that can be carried elsewhere, and checks a saved one before it is
 * shown. RewriteForSave walks the CP932 lines once. It rewrites the records that name other files
 * and collects source and destination pairs. SavePrintFileSet then copies those files, then the
 * form, and writes the rewritten print file last. CheckPrintFileForOpen looks for the print-file
 * mark on the first line and reads the header's settings. HeaderSettingsOf and ApplyHeaderSettings
 * move the same ten header fields between a record and the settings, in either direction.
 */
#include "print/PreviewFiles.h"

#include "platform/Cp932.h"
#include "platform/FileReplace.h"
#include "print/FolFile.h"
#include "print/FolFormat.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace fol {
namespace {

bool StartsWith(std::string_view line, std::string_view prefix)
{
    // substr clamps to the line's length, so a line shorter than the prefix compares unequal
    // instead of throwing.
    return line.substr(0, prefix.size()) == prefix;
}

std::string Join(const std::string& folder, const std::string& file)
{
    return (fs::path(folder) / file).string();
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    // Every line, the last included, ends in CR LF, and the file is replaced whole with the joined
    // bytes.
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    platform::ReplaceFileContents(path, bytes, platform::NewFileMode());
}

std::string ReadAll(const std::string& path)
{
    // Reads in binary, so the bytes, CR LF included, are copied unchanged; a file that cannot be
    // opened throws with its path in the message.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + " を読めません");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Exists(const std::string& path)
{
    // The error_code overload makes a missing or unreadable path answer false instead of throwing;
    // an empty path and a directory also answer false.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

std::vector<std::string> RewriteForSave(const std::vector<std::string>& lines, bool withForm, const std::string& folder,
                                        const std::string& name,
                                        std::vector<std::pair<std::string, std::string>>& copies)
{
    // Every saved name starts from folder/name: folder "out" and name "A" give out/A, so the saved
    // form is out/A.FOF.
    const std::string base = Join(folder, name);
    auto sjis = [](const std::string& utf8) { return cp932::FromUtf8(utf8); };
    std::vector<std::string> out;
    bool formLine = false;
    bool chart = false;
    int forms = 0;
    // Two pictures of one name from different folders must not land on one copy.
    std::map<std::string, std::string> pictureSources;
    for (const auto& line : lines) {
        // Only the first header line is rewritten; a later one is handled like any other line
        // below.
        if (!formLine && StartsWith(line, "*FORMFILE=")) {
            formLine = true;
            out.push_back("*FORMFILE=" + (withForm ? sjis(base + ".FOF") : std::string()));
            continue;
        }
        const FolRecord r(line);
        const std::string& k = r.Keyword();
        if (k == "FORM") {
            // forms counts FORM records from 1, so the second FORM record of set A names
            // A_FORMAT-2.FOF.
            const std::string copy = base + "_FORMAT-" + std::to_string(++forms) + ".FOF";
            copies.emplace_back(TextOf(r.Text(1)), copy);
            // The record is rebuilt from its first four fields, with the copy's name in field 1;
            // fields past the fourth are not carried.
            out.push_back("FORM;" + sjis(copy) + ";" + r.Text(2) + ";" + std::to_string(r.Int(3)) + ";" +
                          std::to_string(r.Int(4)) + ";");
        } else if (k == "CHART" && !chart) {
            // No chart source is registered here, so the picture stays
            // unwritten and the record draws nothing, as the chart did.
            chart = true;
            // The chart's fields 2 to 5 become the picture's fields 1 to 4, with mode 0; a later
            // CHART record falls to the last branch and is kept unchanged.
            out.push_back("IMAGE;" + std::to_string(r.Int(2)) + ";" + std::to_string(r.Int(3)) + ";" +
                          std::to_string(r.Int(4)) + ";" + std::to_string(r.Int(5)) + ";" + sjis(base + "_CHART.WMF") +
                          ";0;");
        } else if (k == "IMAGE") {
            const std::string source = TextOf(r.Text(5));
            std::string file = fs::path(source).filename().string();
            std::string copy = base + "_" + file;
            // A name already claimed by another source gets a counter: a/logo.bmp then b/logo.bmp
            // give A_logo.bmp and A_2_logo.bmp, and a third c/logo.bmp passes over both to
            // A_3_logo.bmp; the same source again reuses its first copy.
            for (int n = 2; pictureSources.count(copy) && pictureSources[copy] != source; ++n)
                copy = base + "_" + std::to_string(n) + "_" + file;
            pictureSources[copy] = source;
            copies.emplace_back(source, copy);
            // The picture keeps its mode: a picture laid over the page stays
            // laid over it in the saved file.
            out.push_back("IMAGE;" + std::to_string(r.Int(1)) + ";" + std::to_string(r.Int(2)) + ";" +
                          std::to_string(r.Int(3)) + ";" + std::to_string(r.Int(4)) + ";" + sjis(copy) + ";" +
                          std::to_string(r.Int(6)) + ";");
        } else {
            // Any other record passes through byte for byte.
            out.push_back(line);
        }
    }
    // A print file without the header line would lose its form when opened
    // again: the line goes in under the mark.
    if (!formLine && withForm)
        out.insert(out.begin() + (out.empty() ? 0 : 1), "*FORMFILE=" + sjis(base + ".FOF"));
    return out;
}

SavedPrintFile SavePrintFileSet(const std::string& printFile, const std::string& formFile, const std::string& folder,
                                const std::string& name)
{
    FolFile print;
    // The print file must open here; the form is read only later, and only when it is not already
    // the destination file.
    if (!print.Open(printFile))
        throw std::runtime_error(printFile + " を読めません");
    const bool withForm = !formFile.empty();
    std::vector<std::pair<std::string, std::string>> copies;
    const std::vector<std::string> lines = RewriteForSave(print.Lines(), withForm, folder, name, copies);
    SavedPrintFile saved;
    saved.PrintFile = Join(folder, name + ".FOL");
    // The copies first: a print file that names them is written last, so it
    // never names files that are not there yet.
    for (const auto& [from, to] : copies) {
        std::error_code ec;
        // A missing source is skipped, and so is a copy onto itself; fs::equivalent answers false,
        // setting ec, when the destination does not exist yet, so a first save still copies.
        if (!Exists(from) || fs::equivalent(from, to, ec))
            continue;
        platform::ReplaceFileContents(to, ReadAll(from), platform::NewFileMode());
    }
    if (withForm) {
        saved.FormFile = Join(folder, name + ".FOF");
        std::error_code ec;
        // Saving over the form being shown leaves that file alone instead of reading and rewriting
        // it.
        if (!fs::equivalent(formFile, saved.FormFile, ec)) {
            FolFile form;
            if (!form.Open(formFile))
                throw std::runtime_error(formFile + " を読めません");
            // The form is written as lines with CR LF endings through FolFile, not copied as raw
            // bytes like the pictures.
            WriteLines(saved.FormFile, form.Lines());
        }
    }
    WriteLines(saved.PrintFile, lines);
    return saved;
}

OpenedPrintFile CheckPrintFileForOpen(const std::string& path)
{
    OpenedPrintFile opened;
    FolFile file;
    // A file that cannot be opened, an empty file and one whose first line lacks the print-file
    // mark all give the same message.
    if (!file.Open(path) || file.Lines().empty() || !HasPrintFileMark(file.Lines().front())) {
        opened.Error = "[FOLIANTO]印刷ファイルではありません。";
        return opened;
    }
    opened.Settings = ReadHeader(file.Lines());
    const std::string& form = opened.Settings.FormFile;
    // A named form that is missing sets the error, while Settings stays filled from the header.
    if (!form.empty() && !Exists(form))
        opened.Error = "<" + form + "> が見つかりません。";
    return opened;
}

// Copies the ten header fields out of the record; ApplyHeaderSettings writes the same ten back, so
// a round trip leaves every other field of the record as it was.
ReadBackSettings HeaderSettingsOf(const TFOLDEF& record)
{
    ReadBackSettings s;
    s.PaperSize = record.PaperSize;
    s.OutputPaper = record.OutputPaper;
    s.Orientation = record.Orientation;
    s.TopMargin = record.TopMargin;
    s.LeftMargin = record.LeftMargin;
    s.NetColour1 = record.Colours.Net1;
    s.NetColour2 = record.Colours.Net2;
    s.UserColour1 = record.Colours.User1;
    s.UserColour2 = record.Colours.User2;
    s.FormPrint = record.FormPrint;
    return s;
}

void ApplyHeaderSettings(TFOLDEF& record, const ReadBackSettings& s)
{
    record.PaperSize = s.PaperSize;
    record.OutputPaper = s.OutputPaper;
    record.Orientation = s.Orientation;
    record.TopMargin = s.TopMargin;
    record.LeftMargin = s.LeftMargin;
    record.Colours.Net1 = s.NetColour1;
    record.Colours.Net2 = s.NetColour2;
    record.Colours.User1 = s.UserColour1;
    record.Colours.User2 = s.UserColour2;
    record.FormPrint = s.FormPrint;
}

}  // namespace fol
