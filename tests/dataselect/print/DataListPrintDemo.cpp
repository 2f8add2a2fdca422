// Prints a sample data list, 56 rows in portrait and 12 in landscape, into
// PDF files of the folder given on the command line.

#include "dataselect/print/PrDataList.h"
#include "foundation/program/SystemDef.h"
#include "print/PrintEngine.h"
#include "print/PrintHost.h"
#include "print/device/QtPrintJobSink.h"
#include "FakePrinter.h"

#include <QGuiApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The output folder is argv[1], or the current folder when none is given.
    const std::string out = argc > 1 ? argv[1] : ".";
    ::setenv("LEDRIX_TEMP", out.c_str(), 1);
    fol::FakePrinter printer;
    printer.Papers = {{9, "A4", 2970, 2100}};
    // PaperSize 9 selects the only paper entry, the one with code 9.
    printer.Mode.PaperSize = 9;
    printer.PrintableWidth = 200;
    printer.PrintableHeight = 287;
    // The engine is started once before both prints and ended only after the loop.
    fol::StartPrintEngine(std::make_unique<fol::FakeBackend>(printer));
    SystemDef.HomeDir = "/srv/acc";
    for (const int orientation : {0, 1}) {
        // Each orientation gets its own sink and file stem, so the two prints become separate
        // files.
        fol::QtPrintJobSink sink(out + (orientation == 0 ? "/datalist-portrait" : "/datalist-landscape"));
        // The sink is a local of this pass, so it is registered again on every pass before
        // printing.
        fol::SetPrintJobSink(&sink);
        TPrDataList list;
        list.Orientation = orientation;
        // With 55 portrait rows to a page, 56 rows fill page one and put one row on page two.
        const int rows = orientation == 0 ? 56 : 12;
        for (int i = 1; i <= rows; ++i) {
            TDataSentakuRec row;
            row.Data.REC = i;
            row.Data.DATACODE = "D" + std::to_string(1000 + i);
            row.Data.ENTTEXT = row.Data.DISPNAME = "株式会社サンプル商事 第" + std::to_string(i) + "事業所";
            row.Data.NENDO = i % 7;
            row.Data.KIKANTEXT = "R06/04/01～R07/03/31";
            row.Data.PASNAME = "/srv/acc/data/" + std::to_string(1000 + i);
            // Only row 3 gets a child, so exactly one child line appears under it.
            if (i == 3) {
                TDataListRec child = row.Data;
                child.DISPNAME = "  子会社 北海道";
                row.Children = {child};
                row.ChildCount = 1;
            }
            list.Rows.push_back(row);
            // RowOrder holds indexes into Rows, here in the order the rows were added.
            list.RowOrder.push_back(i - 1);
        }
        list.Writer().PrnDlg = false;
        // PrintList(true) prints to the sink; false gives a preview instead.
        list.PrintList(true);
    }
    // The last pass's sink is already destroyed, so the engine must not keep its pointer.
    fol::SetPrintJobSink(nullptr);
    fol::EndPrintEngine();
    return 0;
}
