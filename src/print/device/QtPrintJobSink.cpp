/*
 * Implements PrintJobSink with one QPrinter and one QPainter that last for a single job. BeginJob
 * builds and sets up the printer and opens the painter on it, NewSheet adds pages, and EndJob or
 * AbortJob closes the painter and drops the printer. active_ guards these calls: ending twice does
 * nothing, and a new BeginJob first aborts a job still running. Each successful BeginJob appends a
 * PrintJobRecord, and later calls update only the last one.
 */
#include "print/device/QtPrintJobSink.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <filesystem>

namespace fol {
namespace {

// The resolution of PDF output; a real printer reports its own.
constexpr int PdfDpi = 600;

QPageSize PageSizeOf(const PrintJobSetup& s)
{
    // Maps the platform's paper number to a Qt size. When none matches, the custom size is built
    // from the mm in the setup, and ExactMatch keeps Qt from snapping it to a nearby standard
    // size.
    const QPageSize::PageSizeId id = QPageSize::id(s.PaperNumber);
    if (id != QPageSize::Custom)
        return QPageSize(id);
    return QPageSize(QSizeF(s.PaperWidthMM, s.PaperHeightMM), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}  // namespace

QtPrintJobSink::QtPrintJobSink(std::string pdfStem) : stem_(std::move(pdfStem)) {}

QtPrintJobSink::~QtPrintJobSink()
{
    if (active_)
        AbortJob();
}

int QtPrintJobSink::DpiX() const
{
    if (!stem_.empty())
        return PdfDpi;
    // A fresh default QPrinter is made just to read its resolution. This is the default printer's
    // resolution, not that of the printer a later job may name.
    QPrinter probe(QPrinter::HighResolution);
    return probe.logicalDpiX();
}

int QtPrintJobSink::DpiY() const
{
    if (!stem_.empty())
        return PdfDpi;
    QPrinter probe(QPrinter::HighResolution);
    return probe.logicalDpiY();
}

bool QtPrintJobSink::BeginJob(const PrintJobSetup& s)
{
    if (active_)
        AbortJob();
    PrintJobRecord job;
    job.Setup = s;
    if (stem_.empty()) {
        const QPrinterInfo info = s.DeviceName.empty()
                                      ? QPrinterInfo::defaultPrinter()
                                      : QPrinterInfo::printerInfo(QString::fromStdString(s.DeviceName));
        // An unknown printer name, or no default printer, fails the job before any record is made.
        if (info.isNull())
            return false;
        printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer_->setCopyCount(s.Copies);
        printer_->setCollateCopies(s.Collate == 1);
        // Duplex and colour values other than those listed leave the printer's own setting
        // unchanged.
        if (s.Duplex == 1)
            printer_->setDuplex(QPrinter::DuplexNone);
        else if (s.Duplex == 2)
            printer_->setDuplex(QPrinter::DuplexLongSide);
        else if (s.Duplex == 3)
            printer_->setDuplex(QPrinter::DuplexShortSide);
        if (s.ColourMode == 1)
            printer_->setColorMode(QPrinter::GrayScale);
        else if (s.ColourMode == 2)
            printer_->setColorMode(QPrinter::Color);
        printer_->setPageSize(PageSizeOf(s));
        // Here 1 means landscape and any other value portrait.
        printer_->setPageOrientation(s.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setResolution(PdfDpi);
        // The number is the count of recorded jobs plus one, so stem "out" with two jobs recorded
        // gives "out-3.pdf". A begin that fails adds no record, so its number is used again by the
        // next job.
        job.File = stem_ + "-" + std::to_string(jobs_.size() + 1) + ".pdf";
        printer_->setOutputFileName(QString::fromStdString(job.File));
        // A file has no unprintable border of its own: keep the printer's,
        // so the page sits where the printer would put it.
        const double mx = (s.PaperWidthMM - s.PrintableWidthMM) / 2;
        const double my = (s.PaperHeightMM - s.PrintableHeightMM) / 2;
        const QPageLayout layout(PageSizeOf(s), s.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 s.Orientation == 1 ? QMarginsF(my, mx, my, mx) : QMarginsF(mx, my, mx, my),
                                 QPageLayout::Millimeter);
        printer_->setPageLayout(layout);
    }
    printer_->setDocName(QString::fromStdString(s.Title));
    // If the painter cannot start, the printer is dropped, no record is kept and active_ stays
    // false.
    if (!painter_.begin(printer_.get())) {
        printer_.reset();
        return false;
    }
    // An open painter already holds the first page, so the count starts at 1.
    job.Sheets = 1;
    jobs_.push_back(job);
    active_ = true;
    return true;
}

bool QtPrintJobSink::NewSheet()
{
    // The sheet is counted only when the printer really started a new page.
    if (!active_ || !printer_->newPage())
        return false;
    ++jobs_.back().Sheets;
    return true;
}

void QtPrintJobSink::EndJob()
{
    if (!active_)
        return;
    active_ = false;
    painter_.end();
    jobs_.back().Ended = true;
    printer_.reset();
}

void QtPrintJobSink::AbortJob()
{
    if (!active_)
        return;
    active_ = false;
    // The printer is aborted before the painter ends, so ending the painter does not complete the
    // job.
    printer_->abort();
    painter_.end();
    jobs_.back().Aborted = true;
    // A PDF file is written as it goes; an aborted job leaves none behind.
    if (!jobs_.back().File.empty()) {
        std::error_code ec;
        std::filesystem::remove(jobs_.back().File, ec);
    }
    printer_.reset();
}

}  // namespace fol
