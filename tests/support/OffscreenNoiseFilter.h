// The offscreen platform warns at every window it is asked to raise or to
// size by hints; in a failing test's output those lines bury the failure.
// Only those lines are dropped; every other message goes on as before.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace testsupport {

inline QtMessageHandler& PreviousMessageHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

inline void DropOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()") ||
        message == QLatin1String("This plugin does not support raise()"))
        return;
    if (QtMessageHandler previous = PreviousMessageHandler())
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline void InstallOffscreenNoiseFilter()
{
    PreviousMessageHandler() = qInstallMessageHandler(DropOffscreenNoise);
}

}  // namespace testsupport
