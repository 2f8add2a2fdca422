// The file dialog's size, kind and date columns show their texts whole, also
// where the dialog brought narrow columns back from an earlier session.

#include "controls/widgets/FileDialogColumns.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

TEST(FileDialogColumnsTest, SizeKindAndDateAreShownWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QFile(folder.filePath(QStringLiteral("uchiwake.xml"))).open(QIODevice::WriteOnly));
    QFileDialog dialog(nullptr, QStringLiteral("中間ﾌｧｲﾙの指定"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(760, 460);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // The folder is read by the dialog's own thread.
    QModelIndex file;
    QTRY_VERIFY_WITH_TIMEOUT((file = view->model()->index(0, 0, view->rootIndex())).isValid() &&
                                 !file.sibling(0, 3).data().toString().isEmpty(),
                             60000);
    view->header()->setStretchLastSection(false);
    for (int column = 0; column < view->header()->count(); ++column) {
        view->header()->setSectionResizeMode(column, QHeaderView::Interactive);
        view->header()->resizeSection(column, 40);
    }

    FitFileDialogColumns(dialog);
    for (int column = 1; column <= 3; ++column) {
        const QString text = file.sibling(file.row(), column).data().toString();
        SCOPED_TRACE(text.toStdString());
        EXPECT_LE(view->fontMetrics().horizontalAdvance(text), view->columnWidth(column));
    }
    EXPECT_GT(view->columnWidth(0), view->columnWidth(1)) << "the name keeps the room that is left";
}

}  // namespace
