/*
 * Writes the print file and hands its settings on to preview or printing. Properties are set on
 * the object, OpenPrintFile creates the file and writes the header, the Print methods and NewPage
 * append one CP932 line per record, and ClosePrintFile ends it. Preview or Print then copy the
 * properties into a TFOLDEF with CopySettings and run, and CleanUp resets the printer, copies,
 * page numbering and title for the next report. One installed-face test is shared by every
 * instance.
 */
#include "print/Folianto.h"

#include "platform/Cp932.h"
#include "print/FolHeader.h"
#include "print/PrintEngine.h"
#include "print/PrintHost.h"
#include "print/Printing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fol {
namespace {

std::function<bool(const std::string&)>& FaceTest()
{
    // A single test serves all instances; the constructor already chooses the OCR face through it,
    // so it must be set before objects are made.
    static std::function<bool(const std::string&)> test;
    return test;
}

std::string FolderOf(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    // Trailing slashes are dropped, but a lone "/" stays: "/a/b/c.fol" gives "/a/b", and "c.fol"
    // gives "".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

TFolianto::TFolianto()
{
    // Resolves the default OCR face with whatever face test is installed at this moment.
    SetOcrFontName("");
}

TFolianto::~TFolianto() = default;

void TFolianto::SetInstalledFaceTest(std::function<bool(const std::string&)> test)
{
    FaceTest() = std::move(test);
}

bool TFolianto::IsFaceInstalled(const std::string& face)
{
    // With no test set, no face counts as installed.
    return FaceTest() && FaceTest()(face);
}

void TFolianto::SetCopie(int value)
{
    if (value >= 1 && value <= 99)
        copie_ = value;
}

void TFolianto::SetZoom(int value)
{
    if (value >= 5 && value <= 20)
        zoom_ = value;
}

void TFolianto::SetScale(int value)
{
    if (value >= 50 && value <= 150)
        scale_ = value;
}

void TFolianto::SetPrintQuality(int value)
{
    if (value >= -4 && value <= -1)
        printQuality_ = value;
}

void TFolianto::SetColorMode(int value)
{
    if (value >= 0)
        colorMode_ = value <= 2 ? value : 0;
}

void TFolianto::SetDuplex(int value)
{
    if (value >= 0 && value <= 3)
        duplex_ = value;
}

void TFolianto::SetCollate(int value)
{
    if (value == 0 || value == 1)
        collate_ = value;
}

namespace {
int Ratio(int value)
{
    // Example: -20 gives 980, 960 stays 960, and 60 or 2000 give 1000.
    if (value >= -50 && value <= 50)
        return 1000 + value;
    if (value >= 950 && value <= 1050)
        return value;
    return 1000;
}
}  // namespace

void TFolianto::SetVRATIO(int value)
{
    vRatio_ = Ratio(value);
}

void TFolianto::SetHRATIO(int value)
{
    hRatio_ = Ratio(value);
}

void TFolianto::SetPageBangoFormat(const std::string& format)
{
    const int count = CountPageNumberPlaceholders(format);
    std::string probe;
    // The probe formats page 1 of 1, which rejects a format that has the right count of
    // placeholders but still cannot be formatted.
    if ((count == 1 || count == 2) && FormatPageNumber(format, 1, 1, probe)) {
        pageBangoFormat_ = format;
        placeholders_ = count;
        return;
    }
    // A rejected format switches page numbering off as well as restoring the default format.
    PageBango = false;
    pageBangoFormat_ = "(%d/%d)";
    placeholders_ = 2;
}

void TFolianto::SetOcrFontName(const std::string& face)
{
    if (face.empty()) {
        ocrFontName_ = ResolveFace("OCR-B", FaceTest());
        return;
    }
    if (IsFaceInstalled(face))
        ocrFontName_ = face;
}

void TFolianto::WriteLine(const std::string& utf8)
{
    // Conversion comes first, so a text CP932 cannot hold throws before the open check and before
    // any byte is written.
    const std::string bytes = cp932::FromUtf8(utf8);
    if (!file_.is_open())
        throw EInOutError("The print file is not open");
    // Each record ends in CR LF.
    file_ << bytes << "\r\n";
    if (!file_)
        throw EInOutError("Cannot write the print file " + DataFile);
}

void TFolianto::OpenPrintFile(bool temporaryName)
{
    if (DocTitle.empty())
        DocTitle = std::filesystem::path(DataFile).stem().string();
    if (temporaryName) {
        std::string folder = FolderOf(DataFile);
        if (folder.empty())
            folder = ".";
        // The settings record holds the print file's path in PathBytes: a
        // work file whose path would not fit goes to the system's own
        // temporary folder, whose short path always does.
        constexpr std::string_view WorkName = "/~XXXXXX.tmp";
        // The width is measured in CP932 bytes, the encoding in which the record holds the path.
        if (cp932::ByteWidth(folder) + WorkName.size() > TFOLDEF::PathBytes)
            folder = P_tmpdir;
        std::string pattern = folder + std::string(WorkName);
        // The last 4 characters (".tmp") are kept as a suffix and the X's are replaced to make a
        // new file, which is closed at once and reopened by the stream below.
        const int fd = mkstemps(pattern.data(), 4);
        if (fd < 0)
            throw EInOutError("Cannot create a temporary print file in " + folder);
        ::close(fd);
        DataFile = pattern;
    }
    if (file_.is_open())
        file_.close();
    // Clears any failed state left from an earlier file, so the open below is judged on its own.
    file_.clear();
    file_.open(DataFile, std::ios::binary | std::ios::trunc);
    if (!file_)
        throw EInOutError("Cannot create the print file " + DataFile);
    // A new file needs its header again, even when the previous file had one.
    headerWritten_ = false;
    WriteHeader();
}

void TFolianto::WriteHeader()
{
    if (headerWritten_)
        return;
    HeaderValues v;
    v.Path = FolderOf(DataFile);
    // The header date comes from the test clock when one is set.
    v.Date = FormatDateTime("yyyy/mm/dd", clock_ ? clock_() : Now());
    v.Title = Title;
    v.FormFile = FormFile;
    v.PaperSize = PaperSize;
    v.OutputPaper = OutPutPaper;
    v.Orientation = Orientation;
    v.TopMargin = TopMargin;
    v.LeftMargin = LeftMargin;
    v.FormTopMargin = FormTopMargin;
    v.FormLeftMargin = FormLeftMargin;
    v.NetColour1 = Colours.Net1;
    v.NetColour2 = Colours.Net2;
    v.UserColour1 = Colours.User1;
    v.UserColour2 = Colours.User2;
    v.FormPrint = PrintFom;
    v.Copies = copie_;
    v.PageNumbers = PageBango;
    v.PageNumberLeft = PageBangoLeft;
    v.PageNumberTop = PageBangoTop;
    v.PageNumberAlignment = static_cast<int>(PageBangoAlignment);
    v.PageNumberFormat = pageBangoFormat_;
    std::string block;
    // The whole block is converted before anything is written, so a header text CP932 cannot hold
    // leaves no part of the header in the file.
    for (const auto& line : HeaderLines(v))
        block += cp932::FromUtf8(line) + "\r\n";
    if (!file_.is_open())
        throw EInOutError("The print file is not open");
    file_ << block;
    if (!file_)
        throw EInOutError("Cannot write the print file " + DataFile);
    headerWritten_ = true;
}

void TFolianto::PrintText(int x, int y, const std::string& text, const std::string& fontName, int fontSize,
                          const std::string& style, const std::string& colour, const std::string& fill,
                          const std::string& alignment, int byteWidth)
{
    const std::string align = UpperAscii(alignment);
    // Fitting works on CP932 bytes, because byteWidth counts bytes in that encoding; the fitted
    // text goes back to UTF-8 for WriteLine.
    const std::string fitted = cp932::ToUtf8(FitText(cp932::FromUtf8(text), align, byteWidth));
    // A fill of "OFF" is written as "1".
    const std::string fillText = fill == "OFF" ? "1" : fill;
    WriteLine("TEXT;" + std::to_string(x) + ";" + std::to_string(y) + ";" + fitted + ";" + fontName + ";" +
              std::to_string(fontSize) + ";" + style + ";" + colour + ";" + fillText + ";" + align + ";0;0;");
}

void TFolianto::PrintLine(int x1, int y1, int x2, int y2, int width, int penStyle, const std::string& colour, bool fine)
{
    using std::to_string;
    // fine chooses ELINE, whose width the interpreter reads in tenths.
    WriteLine(std::string(fine ? "ELINE" : "LINE") + ";" + to_string(x1) + ";" + to_string(y1) + ";" + to_string(x2) +
              ";" + to_string(y2) + ";" + to_string(width) + ";" + to_string(penStyle) + ";" + colour + ";");
}

void TFolianto::PrintBox(int x1, int y1, int x2, int y2, int width, int penStyle, const std::string& colour,
                         const std::string& brushColour, int brushStyle)
{
    using std::to_string;
    WriteLine("BOX;" + to_string(x1) + ";" + to_string(y1) + ";" + to_string(x2) + ";" + to_string(y2) + ";" +
              to_string(width) + ";" + to_string(penStyle) + ";" + colour + ";" + brushColour + ";" +
              to_string(brushStyle) + ";");
}

void TFolianto::NewPage()
{
    ++PageNo;
    // With BlankPage set, every page gets a one-unit box before its end mark.
    if (BlankPage != 0)
        PrintBox(100, 100, 101, 101, 0, 0, "黒", "白", 1);
    // "E;" ends the page; PageNo counts the pages as they are closed.
    WriteLine("E;");
}

void TFolianto::ClosePrintFile()
{
    headerWritten_ = false;
    if (!file_.is_open())
        return;
    file_.close();
    // A close that fails, for example because buffered data cannot be flushed, raises an error.
    if (file_.fail())
        throw EInOutError("Cannot close the print file " + DataFile);
}

void TFolianto::CopySettings(TFOLDEF& r) const
{
    r.SetFormFile(FormFile);
    r.SetDataFile(DataFile);
    r.SetTitle(Title);
    r.SetPaperName(PaperName);
    // The document title is DocTitle, then Title, then "FOLIANTO-" followed by the engine version.
    if (!DocTitle.empty())
        r.SetDocTitle(DocTitle);
    else if (!Title.empty())
        r.SetDocTitle(Title);
    else
        r.SetDocTitle(std::string("FOLIANTO-") + EngineVersion);
    r.PrinterIndex = PrinterNum;
    r.PaperSize = PaperSize;
    r.OutputPaper = OutPutPaper;
    r.Orientation = Orientation;
    r.Scale = scale_;
    r.Copies = copie_;
    r.PrintQuality = printQuality_;
    r.ColourMode = colorMode_;
    r.Duplex = duplex_;
    r.Collate = collate_;
    r.TopMargin = TopMargin;
    r.LeftMargin = LeftMargin;
    // The even-page shift is relative to LeftMargin: LeftMargin 100 and EvenLeftMargin 130 give
    // 30, and EvenLeftMargin 0 means no shift.
    r.EvenShift = EvenLeftMargin != 0 ? EvenLeftMargin - LeftMargin : 0;
    r.TopCorrect = TopCorrect;
    r.LeftCorrect = LeftCorrect;
    r.FormTopMargin = FormTopMargin;
    r.FormLeftMargin = FormLeftMargin;
    r.Colours = Colours;
    r.FormPrint = PrintFom;
    r.PrintDialog = PrnDlg;
    r.Zoom = zoom_;
    r.SizeChange = SizeChange;
    r.ModeSwitch = ModeSw;
    r.PaperLength = PaperLength;
    r.PaperWidth = PaperWidth;
    r.Permit = Permit;
    r.ImageOut = ImageOut;
    r.CurrentPageButton = CurrentPage;
    r.VRatio = vRatio_;
    r.HRatio = hRatio_;
    r.GreyScale = GrayScale;
    r.PrevPaperButton = PrevPaperButton;
    r.NextPaperButton = NextPaperButton;
    r.PageNumbers.Switch = PageBango;
    r.PageNumbers.X = PageBangoLeft;
    r.PageNumbers.Y = PageBangoTop;
    r.PageNumbers.Alignment = static_cast<int>(PageBangoAlignment);
    r.PageNumbers.FontName = PageBangoFontName;
    r.PageNumbers.FontSize = PageBangoFontSize;
    r.PageNumbers.Format = pageBangoFormat_;
    r.PageNumbers.Placeholders = placeholders_;
}

bool TFolianto::Preview()
{
    // Preview fills the shared record, which the preview host reads; Print below uses a record of
    // its own.
    TFOLDEF& record = FolDef();
    CopySettings(record);
    // A preview without a started engine shows nothing, whatever host is in.
    previewCloseNum_ = PrintEngineReady() ? CurrentPrintHost().RunPreview(record) : 0;
    CleanUp(record);
    return previewCloseNum_ != 0;
}

bool TFolianto::Print()
{
    TFOLDEF record;
    CopySettings(record);
    const bool printed = RunPrint(record);
    // PreviewCloseNum is 1 after a print that went through and 0 otherwise.
    previewCloseNum_ = printed ? 1 : 0;
    CleanUp(record);
    return printed;
}

void TFolianto::CleanUp(const TFOLDEF& record)
{
    namespace fs = std::filesystem;
    // With DelFile set, the print file and a CHART.WMF beside the record's data file are removed,
    // and failures are ignored.
    if (DelFile) {
        std::error_code ec;
        if (!DataFile.empty())
            fs::remove(DataFile, ec);
        if (!record.DataFile().empty())
            fs::remove(fs::path(record.DataFile()).parent_path() / "CHART.WMF", ec);
    }
    TFOLDEF& shared = FolDef();
    TVDBPrint* vdb = Vdb();
    // The printer index and copies are read back from the printer backend, so the next report
    // starts from the printer's current choice; with no backend or no printer the index is -1.
    shared.PrinterIndex = vdb && !vdb->NoPrinter() ? vdb->Backend().CurrentPrinterIndex() : -1;
    shared.Copies = 1;
    if (vdb && !vdb->NoPrinter()) {
        try {
            const int copies = vdb->Backend().ReadDeviceMode().Copies;
            // Copies outside 1..99, or a device mode that cannot be read, leave 1.
            if (copies >= 1 && copies <= 99)
                shared.Copies = copies;
        } catch (const std::exception&) {
            // The device mode could not be read: one copy, as a fresh printer.
        }
    }
    PrinterNum = shared.PrinterIndex;
    // Assigned directly, which is sound because shared.Copies is within 1..99 here, the range
    // SetCopie accepts.
    copie_ = shared.Copies;
    // Page numbering has to be switched on again for each report.
    PageBango = false;
    DocTitle.clear();
}

}  // namespace fol
