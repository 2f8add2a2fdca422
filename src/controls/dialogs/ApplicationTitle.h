#pragma once
// The program's title, which message boxes without a caption of their own
// show. It is kept here rather than as the toolkit's application display
// name, because the toolkit appends that name to the title of every window
// ("ログイン — <title>"), which cuts the short titles of the dialogs.

#include <QString>

void SetApplicationTitle(const QString& title);
// The title set last; the executable's name before any was set.
QString ApplicationTitle();
