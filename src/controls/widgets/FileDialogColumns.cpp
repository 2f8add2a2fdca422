/*
 * Lets the name column of a file dialog's detail view take the spare width while every other
 * column sizes to its text.
 */
#include "controls/widgets/FileDialogColumns.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

void FitFileDialogColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    // A dialog with no tree view child of that name is left unchanged.
    if (view == nullptr)
        return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    for (int column = 0; column < header->count(); ++column)
        header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}
