/*
 * Wraps a PrinterBackend so the engine can read and change the printer's device mode without an
 * exception escaping. Each backend call sits in a try block, and a caught exception is logged
 * under "Vdb.<operation>" before the operation returns its default. The constructor sets
 * noPrinter_ once, and every later member checks it before touching the backend. The setters go
 * through ChangeDeviceMode, which reads the whole mode, lets a lambda change some fields and
 * writes it back, so untouched fields keep their values. Paper sizes come from a fixed table first
 * and from the backend's printable area otherwise.
 */
#include "print/VDBPrint.h"

#include "print/ErrorLog.h"

#include <cstdlib>
#include <exception>

namespace fol {
namespace {

// Puts "Vdb." in front of the operation name, so every entry from this class can be told apart in
// the error log.
void Log(const char* operation, const std::exception& error)
{
    WriteErrorLog(std::string("Vdb.") + operation, error.what());
}

}  // namespace

// Linear search of a fixed table, with sizes in mm. Width and height are written only on a hit, so
// on false the caller's variables keep whatever they held.
bool KnownPaperSize(int number, double& width, double& height)
{
    struct Entry {
        int Number, Width, Height;
    };
    static constexpr Entry table[] = {
        {8, 297, 420},  {9, 210, 297},  {11, 148, 210}, {12, 250, 354}, {13, 182, 257}, {16, 254, 356},
        {17, 280, 432}, {44, 229, 280}, {45, 254, 280}, {46, 381, 280}, {90, 305, 280},
    };
    for (const auto& e : table)
        if (e.Number == number) {
            width = e.Width;
            height = e.Height;
            return true;
        }
    return false;
}

// A null backend counts as no printer, so backend_ is never dereferenced when noPrinter_ is true.
// An exception thrown after this check is only logged, and noPrinter_ stays false.
TVDBPrint::TVDBPrint(std::unique_ptr<PrinterBackend> backend) : backend_(std::move(backend))
{
    try {
        if (!backend_ || !backend_->HasDefaultPrinter()) {
            noPrinter_ = true;
            WriteErrorLog("Vdb.Create", NoDefaultPrinterText);
            return;
        }
        backend_->SelectDefaultPrinter();
        DeviceMode mode = backend_->ReadDeviceMode();
        // The TrueType option only reaches the printer because the changed mode is written back on
        // the next line.
        mode.TTOption = 1;
        backend_->WriteDeviceMode(mode);
    } catch (const std::exception& e) {
        Log("Create", e);
    }
}

TVDBPrint::~TVDBPrint() = default;

// Read, change, write. If the read throws, the lambda never runs. If the write throws, the change
// is lost, and either way it is only logged under the caller's operation name.
template <typename Change>
void TVDBPrint::ChangeDeviceMode(const char* operation, Change change)
{
    if (noPrinter_)
        return;
    try {
        DeviceMode mode = backend_->ReadDeviceMode();
        change(mode);
        backend_->WriteDeviceMode(mode);
    } catch (const std::exception& e) {
        Log(operation, e);
    }
}

// An exact name match wins first, in the backend's order. A size match is tried only when both
// sizes are positive, and both differences must be under 10 (0.1 mm units), so asking 2970×2100
// matches a paper of 2968×2104. Failing both, defaultNumber is returned. With no printer or on an
// exception the result is 0, not defaultNumber.
int TVDBPrint::GetPaperNumber(const std::string& paperName, int paperLength, int defaultNumber, int paperWidth)
{
    if (noPrinter_)
        return 0;
    try {
        const auto papers = backend_->Papers();
        for (const auto& paper : papers)
            if (paper.Name == paperName)
                return paper.Number;
        if (paperLength > 0 && paperWidth > 0)
            for (const auto& paper : papers)
                if (std::abs(paper.Length - paperLength) < 10 && std::abs(paper.Width - paperWidth) < 10)
                    return paper.Number;
        return defaultNumber;
    } catch (const std::exception& e) {
        Log("GetPaperNumber", e);
        return 0;
    }
}

// Falls back to 9 with no printer or on failure, the same value as DeviceMode's default PaperSize.
int TVDBPrint::GetPaper()
{
    if (noPrinter_)
        return 9;
    try {
        return backend_->ReadDeviceMode().PaperSize;
    } catch (const std::exception& e) {
        Log("GetPaper", e);
        return 9;
    }
}

void TVDBPrint::SetPaper(int number)
{
    ChangeDeviceMode("SetPaper", [&](DeviceMode& m) { m.PaperSize = number; });
}

void TVDBPrint::SetTTOption(int value)
{
    ChangeDeviceMode("SetTTOption", [&](DeviceMode& m) { m.TTOption = value; });
}

void TVDBPrint::SetUserPaperSize(int length, int width)
{
    ChangeDeviceMode("SetUserPaperSize", [&](DeviceMode& m) {
        // Setting the field bits marks the custom length and width as valid, in 0.1 mm like the
        // DeviceMode fields.
        m.Fields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        m.PaperLength = length;
        m.PaperWidth = width;
    });
}

void TVDBPrint::ResetUserPaperSize()
{
    ChangeDeviceMode("ResetUserPaperSize", [&](DeviceMode& m) {
        // Only the length and width bits are cleared. DM_PAPERSIZE stays set, so the paper number
        // alone decides the size again.
        m.Fields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        m.PaperLength = 0;
        m.PaperWidth = 0;
    });
}

void TVDBPrint::GetDevMode(TFOLDEF& r)
{
    if (noPrinter_)
        return;
    try {
        const DeviceMode m = backend_->ReadDeviceMode();
        // Names are cut to their first 31 bytes before they go into the record.
        r.SetDeviceName(m.DeviceName.substr(0, 31));
        r.SetFormName(m.FormName.substr(0, 31));
        r.PrinterIndex = backend_->CurrentPrinterIndex();
        r.PaperLength = m.PaperLength;
        r.PaperWidth = m.PaperWidth;
        // The device counts 1 portrait and 2 landscape; the record counts from 0, so portrait
        // becomes 0 and landscape 1.
        r.Orientation = m.Orientation - 1;
        r.Scale = m.Scale;
        r.Copies = m.Copies;
        r.PrintQuality = m.PrintQuality;
        r.Duplex = m.Duplex;
        r.Collate = m.Collate;
        r.PaperBin = m.DefaultSource;
        r.YResolution = m.YResolution;
        r.DevModeFields = m.Fields;
    } catch (const std::exception& e) {
        Log("GetDevMode", e);
    }
}

void TVDBPrint::SetDevMode(const TFOLDEF& r)
{
    ChangeDeviceMode("SetDevMode", [&](DeviceMode& m) {
        m.Fields |= DM_COLLATE;
        m.Scale = r.Scale;
        m.Copies = r.Copies;
        // Scale, Copies and Collate are always copied. Colour, duplex and quality are copied only
        // when the record holds a nonzero value, so 0 keeps the printer's current setting.
        if (r.ColourMode != 0)
            m.Colour = r.ColourMode;
        if (r.Duplex != 0)
            m.Duplex = r.Duplex;
        if (r.PrintQuality != 0)
            m.PrintQuality = r.PrintQuality;
        m.Collate = r.Collate;
    });
}

PaperSize TVDBPrint::PaperSizeMM(int number)
{
    PaperSize size;
    if (KnownPaperSize(number, size.Width, size.Height))
        return size;
    // Not in the table. With no printer both sizes stay 0. Otherwise the height is the printable
    // height plus 20 mm, so a printable area of 190×277 gives 190×297.
    size.Unknown = true;
    if (noPrinter_)
        return size;
    try {
        size.Width = backend_->PrintableWidthMM();
        size.Height = backend_->PrintableHeightMM() + 20;
    } catch (const std::exception& e) {
        Log("PaperSizeMM", e);
    }
    return size;
}

}  // namespace fol
