/*
 * Wraps any balance-loading failure as a calculation export error; the name errors of the writing
 * pass through unchanged.
 */
#include "app/export/UtiwakesyoDataExport.h"

#include "app/export/DataExportError.h"
#include "app/export/UtiwakesyoDataMake.h"

void TUtiwakesyoDataExport::SetDataNode(TXmlSaveDoc& doc, const TCompanyBooks& books)
{
    TUtiwakesyoDataMake make(Company, Conditions);
    try {
        make.LoadZandaka(books);
    } catch (const std::exception&) {
        throw EDataExportError("科目の集計処理に失敗しました。", "", ExportErrorCalculation);
    }
    // Outside the try, so name errors keep their own codes.
    make.MakeDataNode(doc);
}
