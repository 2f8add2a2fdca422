// The main of widget tests that run on a real X display: a private Xvfb of
// their own and the xcb platform, whatever the environment names, so that
// windows show, map, expose and activate as on an office's desktop (later
// than show() returns), not at once as on the offscreen platform. Listing
// the tests needs no display. The process ends as
// tests/support/EngineTestMain.cpp ends it.

#include "controls/widgets/ScreenServicesInstall.h"
#include "platform/db/EngineEnd.h"
#include "support/PrivateXvfb.h"
#include "support/UnexpectedBoxGuard.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    std::unique_ptr<testdisplay::PrivateXvfb> display;
    if (listing) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        try {
            display = std::make_unique<testdisplay::PrivateXvfb>();
        } catch (const std::exception& error) {
            std::cerr << "These tests need a real X display and none could be started: " << error.what() << "\n";
            return 1;
        }
        ::setenv("DISPLAY", display->Display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    int status = 1;
    {
        QApplication app(argc, argv);
        // As the program does at start: waits process window messages.
        InstallScreenServices();
        // A box no test expects fails its test in seconds, not at the time-out.
        InstallUnexpectedBoxGuard();
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    // The application object closes its connection before the server goes.
    display.reset();
    db::EndProcess(status);
}
