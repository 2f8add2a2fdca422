/*
 * A PrinterBackend built on Qt's printer information. The device mode is kept in memory:
 * SelectDefaultPrinter fills it from the default printer, and ReadDeviceMode and WriteDeviceMode
 * only copy it out and in, throwing until a printer has been selected. Paper lists and printable
 * sizes are asked of Qt on each call, the latter for the stored paper number. MakeQtPrinterBackend
 * returns a fresh, unselected instance.
 */
#include "print/device/QtPrinterBackend.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <stdexcept>

namespace fol {
namespace {

class QtPrinterBackend final : public PrinterBackend {
public:
    // Checked on every call, and it works without a printer having been selected.
    bool HasDefaultPrinter() const override { return !QPrinterInfo::defaultPrinter().isNull(); }

    void SelectDefaultPrinter() override
    {
        info_ = QPrinterInfo::defaultPrinter();
        // Throws the same text that TVDBPrint logs for a system without a printer.
        if (info_.isNull())
            throw std::runtime_error(NoDefaultPrinterText);
        QPrinter printer(info_, QPrinter::HighResolution);
        // The mode is reset before it is filled, so values written for an earlier selection are
        // dropped.
        mode_ = DeviceMode{};
        mode_.DeviceName = info_.printerName().toStdString();
        mode_.FormName = info_.defaultPageSize().name().toStdString();
        mode_.PaperSize = info_.defaultPageSize().windowsId();
        mode_.YResolution = printer.resolution();
        // The field bits mark only the fields this backend fills or will keep.
        mode_.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE | DM_YRESOLUTION;
        selected_ = true;
    }

    int CurrentPrinterIndex() const override
    {
        // The position in Qt's list of printer names. It is -1 when the name is not listed, for
        // example an empty name before any selection.
        return static_cast<int>(QPrinterInfo::availablePrinterNames().indexOf(info_.printerName()));
    }

    DeviceMode ReadDeviceMode() const override
    {
        if (!selected_)
            throw std::runtime_error("No printer is selected");
        return mode_;
    }

    void WriteDeviceMode(const DeviceMode& mode) override
    {
        if (!selected_)
            throw std::runtime_error("No printer is selected");
        mode_ = mode;
    }

    std::vector<PrinterPaper> Papers() const override
    {
        std::vector<PrinterPaper> papers;
        for (const QPageSize& size : info_.supportedPageSizes()) {
            const QSizeF mm = size.size(QPageSize::Millimeter);
            // Millimetres times ten, rounded, gives 0.1 mm: 297.0 mm becomes 2970. Height goes to
            // Length and width to Width.
            papers.push_back({size.windowsId(), size.name().toStdString(),
                              static_cast<int>(std::lround(mm.height() * 10)),
                              static_cast<int>(std::lround(mm.width() * 10))});
        }
        return papers;
    }

    double PrintableWidthMM() const override { return PaintRect().width(); }
    double PrintableHeightMM() const override { return PaintRect().height(); }

private:
    // A temporary printer on the selected printer with the stored paper number. The result is the
    // page minus the printer's margins, in mm, in the printer's default orientation, since the
    // mode's Orientation is not applied.
    QRectF PaintRect() const
    {
        QPrinter printer(info_, QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::id(mode_.PaperSize)));
        return printer.pageLayout().paintRect(QPageLayout::Millimeter);
    }

    QPrinterInfo info_;
    DeviceMode mode_;
    bool selected_ = false;
};

}  // namespace

std::unique_ptr<PrinterBackend> MakeQtPrinterBackend()
{
    return std::make_unique<QtPrinterBackend>();
}

}  // namespace fol
