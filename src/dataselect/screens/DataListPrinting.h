#pragma once
// Printing a data list from a selection screen: the print dialog with the
// screen's caption and prompt, then the list printed or previewed as the
// operator chose (nothing on cancel).

#include "foundation/data/DataListController.h"

#include <QString>

#include <cstdint>
#include <vector>

class QWidget;
class TDataSentakuPrintDlg;
struct TDefaultPrintRec;

// The dialog as F8 shows it: the record reset and named for the data list,
// the caption, prompt and hint, and the preview button the hint points at.
// The record must outlive the dialog.
void PrepareDataListPrintDlg(TDataSentakuPrintDlg& dialog, TDefaultPrintRec& rec, const QString& caption,
                             const QString& prompt);

// shareList: 0 the data list, 1 the shared-data list.
void PrintDataListWithDialog(QWidget* owner, const QString& caption, const QString& prompt, std::int32_t shareList,
                             const std::vector<TDataSentakuRec>& rows, const std::vector<std::int32_t>& order);
