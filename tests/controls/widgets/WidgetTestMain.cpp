// The widget tests need the application object before any widget exists,
// and the offscreen platform also while the test list is read. The process
// ends as tests/support/EngineTestMain.cpp ends it.
#include "controls/widgets/ScreenServicesInstall.h"
#include "platform/db/EngineEnd.h"
#include "support/OffscreenNoiseFilter.h"
#include "support/UnexpectedBoxGuard.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 1;
    {
        testsupport::InstallOffscreenNoiseFilter();
        QApplication app(argc, argv);
        // As the program does at start: waits process window messages.
        InstallScreenServices();
        // A box no test expects fails its test in seconds, not at the time-out.
        InstallUnexpectedBoxGuard();
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    db::EndProcess(status);
}
