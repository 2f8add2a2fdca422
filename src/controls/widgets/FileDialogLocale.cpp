/*
 * Makes a file dialog name drive, shortcut and folder kinds itself, and show file sizes and
 * modification dates through the default locale. It does this by giving the dialog a shared icon
 * provider and a proxy model that changes only the display text.
 */
#include "controls/widgets/FileDialogLocale.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

class ProgramLocaleIconProvider final : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        // Roots are checked before the directory test because a root also passes isDir.
        if (info.isRoot())
            return QStringLiteral("ドライブ");
        if (info.isSymLink())
            return QStringLiteral("ショートカット");
        if (info.isDir())
            return QStringLiteral("フォルダ");
        // Files keep the kind the toolkit's provider gives them.
        return QFileIconProvider::type(info);
    }
};

// The size and date columns written again in the default locale; the rest
// (and every role but the display) is the file model's.
class ProgramLocaleProxy final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        // A default-constructed QLocale is the application's default locale, read anew on each
        // call.
        const QLocale locale;
        switch (index.column()) {
        case 1:
            // Folders have no size of their own, so their size cell keeps the model's text.
            if (files->isDir(source))
                return QIdentityProxyModel::data(index, role);
            // Two decimals with 1024-byte units, in the locale's own words for the units.
            return locale.formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
        case 3:
            return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

}  // namespace

void ShowFileDialogInProgramLocale(QFileDialog& dialog)
{
    // The provider outlives every dialog; the dialog keeps only a pointer.
    static ProgramLocaleIconProvider provider;
    dialog.setIconProvider(&provider);
    // The proxy is parented to the dialog and goes away with it.
    dialog.setProxyModel(new ProgramLocaleProxy(&dialog));
}
