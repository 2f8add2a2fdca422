#pragma once
// Printing on a computer without a printer: the operator is told there is
// none and may have the document written to a PDF file instead, through
// the engine's own PDF output. A print dialog would offer a print button
// that can do nothing.
//
//     TPdfInsteadOfPrinter pdf;
//     if (auto answer = pdf.Offer(1, pages))   // asks, then the file name
//         ...print...                          // into the PDF file
//     pdf.Finish();                            // puts the printer back, says
//                                              // which file was written

#include "print/PrintHost.h"

#include <memory>
#include <optional>
#include <string>

namespace fol {
class PrintJobSink;
class QtPrintJobSink;
}  // namespace fol

class TPdfInsteadOfPrinter final {
public:
    TPdfInsteadOfPrinter();
    ~TPdfInsteadOfPrinter();
    TPdfInsteadOfPrinter(const TPdfInsteadOfPrinter&) = delete;
    TPdfInsteadOfPrinter& operator=(const TPdfInsteadOfPrinter&) = delete;

    // Says there is no printer and asks for a PDF file; when the operator
    // names one, the engine prints every page into it (the answer) until
    // Finish. nullopt when the operator declined.
    std::optional<fol::PrintDialogAnswer> Offer(int minPage, int maxPage);
    // After the print: the engine prints on the printer again, and the
    // operator learns the file (or files, one a print job) that were made.
    void Finish();
    bool Active() const { return sink_ != nullptr; }

private:
    std::string file_;
    std::unique_ptr<fol::QtPrintJobSink> sink_;
    fol::PrintJobSink* previous_ = nullptr;
};
