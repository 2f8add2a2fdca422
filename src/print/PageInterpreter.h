#pragma once
// The page interpreter: draws one page of a print file ("DAT"), a form page
// under it ("FOM") or a form a FORM record names ("SUBFORM") onto any paint
// device, placed by the document's margins and the printer's paper, scaled to
// the device and the zoom.
//
// Device units: a record's 0.1 mm becomes round(value × factor) device units,
// the factors being the device's dots per 0.1 mm; the painter then maps
// everything by zoom ÷ 10. Every error while drawing is logged as
// "ImageOut.(<keyword>):<error>" and ends the page; nothing raises out of a
// draw, so a paint handler can call it as it is.
//
// The records that put text on the page are laid out by the page's text
// layout (PageTextLayout.h); the others are drawn here.
//
// WMF and EMF pictures are played by the metafile player; the records it
// skips and a picture it cannot finish are logged. Text in the bar-code
// face "JAN" is drawn as its JAN code. CHART draws nothing: no chart source
// is registered.
// A filled rectangle or a picture wholly off the page draws nothing and is
// logged once a page; one partly on it is cut to the page first.

#include "print/FolDef.h"
#include "print/FolFile.h"
#include "print/FormFields.h"
#include "print/PageTextLayout.h"

#include <QFont>
#include <QPainter>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fol {

enum class DrawKind { Dat, Fom, SubForm };

struct DrawInputs {
    DrawKind Kind = DrawKind::Dat;
    int OriginY = 0;  // device units
    int OriginX = 0;
    int FormPage = 0;  // 0-based, selects the field table
    bool EvenSheet = false;
    int Zoom = 10;
    double VFactor = 1;  // device units per 0.1 mm
    double HFactor = 1;
    int Dpi = 254;  // for font sizes
    bool Printer = false;
    int Page = 1;  // the print-file page being drawn (page numbers)
};

class PageInterpreter final {
public:
    explicit PageInterpreter(TFOLDEF& settings);

    // Draws one page from the file's current position; true when the file
    // ended before a page end.
    bool DrawPrintPage(FolFile& file, QPainter& painter, const DrawInputs& in);

    // The margins less the printer's unprintable border (0.1 mm).
    void SetAdjustedMargins(int left, int top);
    int AdjustedLeft() const { return adjLeft_; }
    int AdjustedTop() const { return adjTop_; }
    // Ratios from the document's paper and the printer's current paper.
    void UpdateRatios(int documentPaper, int printerPaper);
    int VRatio() const { return vRatio_; }
    int HRatio() const { return hRatio_; }
    // The printer paper's height in mm (caps the "@" line pitch).
    void SetPaperHeightMM(double height) { text_.SetPaperHeightMM(height); }

    // The form's definitions, loaded from a form file at an offset; a missing
    // file loads nothing. Returns the number of form pages counted.
    int LoadFormFields(const std::string& formFile, int xOffset, int yOffset);
    FormFieldTables& Fields() { return fields_; }

    // Page counting. A missing file is reported through the message hook
    // ("<name> が見つかりません。") and counts as one page.
    int CountPages(const std::string& fileName, bool numbering, bool form = false);
    // The document's page count from the form and print files; the page
    // counter starts again at 1.
    int SetPageCount();
    // The same for other files than the settings name (a file the preview
    // opened).
    int SetPageCount(const std::string& formFile, const std::string& dataFile);
    const std::vector<int>& PageNumbers() const { return pageNumbers_; }
    int NumberedPages() const { return numberedPages_; }

    const std::string& PendingMessage() const { return pendingMessage_; }
    void SetMessageHook(std::function<void(const std::string&)> hook) { messageHook_ = std::move(hook); }

    // Deepest FORM nesting drawn; a form naming itself stops here, logged.
    static constexpr int MaxFormDepth = 8;

private:
    void DrawRecord(const FolRecord& r, PageState& s);
    void DrawImage(const FolRecord& r, PageState& s);
    void DrawForm(const FolRecord& r, PageState& s);
    void DrawMetafile(const std::string& path, const QRect& target, PageState& s);
    // The part of the record's rectangle on the page; nothing, logged once a
    // page, when none of it is.
    std::optional<QRect> OnPage(const QRect& box, const PageState& s);
    void DrawBitmap(const QImage& image, const QRect& target, bool combine, const std::string& label, PageState& s);
    void ComputeOffsets(PageState& s) const;
    std::vector<std::string> ReadPage(FolFile& file, const DrawInputs& in, bool& endedWithE);

    TFOLDEF& settings_;
    int adjLeft_ = 0;
    int adjTop_ = 0;
    int vRatio_ = 1000;
    int hRatio_ = 1000;
    std::string pendingMessage_;
    FormFieldTables fields_;
    PageTextLayout text_{settings_, fields_};
    std::vector<int> pageNumbers_;
    int numberedPages_ = 0;
    int depth_ = 0;
    bool outsideLogged_ = false;
    std::function<void(const std::string&)> messageHook_;
};

}  // namespace fol
