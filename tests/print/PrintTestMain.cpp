// The interpreter's tests draw text, which needs the GUI application object
// (offscreen) before any font is made; the other tests do not mind it. The
// process ends as tests/support/EngineTestMain.cpp ends it.
#include "platform/db/EngineEnd.h"
#include "support/OffscreenNoiseFilter.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 1;
    {
        testsupport::InstallOffscreenNoiseFilter();
        QGuiApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    db::EndProcess(status);
}
