/*
 * Shows the data-list print dialog and prints or previews only on OK with a print or preview
 * action. The dialog writes the operator's choices into a record that the caller owns. The rows,
 * their order, the share flag, that record and the paper orientation are then copied into a
 * TPrDataList, which does the printing.
 */
#include "dataselect/screens/DataListPrinting.h"

#include "controls/printdialogs/TDataSentakuPrintDlg.h"
#include "dataselect/print/PrDataList.h"
#include "foundation/hooks/UserMessage.h"

#include <QPlainTextEdit>

void PrepareDataListPrintDlg(TDataSentakuPrintDlg& dialog, TDefaultPrintRec& rec, const QString& caption,
                             const QString& prompt)
{
    InitDefaultPrintRec(rec);
    rec.ReportName = "DataSentakuList";
    // The dialog keeps this pointer and fills rec, which PrintDataListWithDialog then copies into
    // the list.
    dialog.PrintRec = &rec;
    dialog.DlgCaption = caption;
    dialog.DlgMessage = prompt;
    dialog.memHint->setPlainText(QStringLiteral(
        "［OK］を押すとﾃﾞｰﾀ選択ﾘｽﾄの印刷を実行します。印刷ｲﾒｰｼﾞを確認する場合は［ﾌﾟﾚﾋﾞｭｰ］を押します。"));
    // The list is printed (OK) or previewed; it has no clipboard copy.
    dialog.ShowPreview = true;
    dialog.Setup(true);
}

void PrintDataListWithDialog(QWidget* owner, const QString& caption, const QString& prompt, std::int32_t shareList,
                             const std::vector<TDataSentakuRec>& rows, const std::vector<std::int32_t>& order)
{
    TDefaultPrintRec rec;
    TDataSentakuPrintDlg dialog(owner);
    PrepareDataListPrintDlg(dialog, rec, caption, prompt);
    // Action 1 prints and 2 previews, as the PrintList argument below shows; any other action, or
    // closing without OK, prints nothing.
    if (dialog.exec() != mrOk || (dialog.PrintAction != 1 && dialog.PrintAction != 2))
        return;
    TPrDataList printList;
    printList.ShareList = shareList;
    printList.PrintSettings = rec;
    printList.Rows = rows;
    printList.RowOrder = order;
    printList.Orientation = dialog.PaperOrientation;
    printList.PrintList(dialog.PrintAction == 1);
}
