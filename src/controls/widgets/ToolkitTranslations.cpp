#include "controls/widgets/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void LoadToolkitTranslations()
{
    // The names the toolkit takes from the default locale (the kinds of
    // files in the file dialog) follow the program's language too. The
    // program's own texts, numbers and dates never go through it.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<QTranslator*>(QStringLiteral("ToolkitTranslations")))
        return;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("ToolkitTranslations"));
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
