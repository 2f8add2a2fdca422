#include "controls/widgets/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void LoadToolkitTranslations()
{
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
