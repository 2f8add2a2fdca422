/*
 * Keeps one process-wide title in a function-local static; reading it falls back to the
 * application name only once an application object exists.
 */
#include "controls/dialogs/ApplicationTitle.h"

#include <QCoreApplication>

namespace {

QString& Title()
{
    static QString title;
    return title;
}

}  // namespace

void SetApplicationTitle(const QString& title)
{
    Title() = title;
}

QString ApplicationTitle()
{
    if (!Title().isEmpty())
        return Title();
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}
