// The main of widget tests that run on a real X display: a private Xvfb of
// their own and the xcb platform, whatever the environment names, so that
// windows show, map, expose and activate as on an office's desktop (later
// than show() returns), not at once as on the offscreen platform. Listing
// the tests needs no display. The process ends as
// tests/support/EngineTestMain.cpp ends it.
//
// With LEDRIX_TEST_WINDOW_MANAGER naming the tests' window manager
// (TestWindowManager.cpp), it manages the display as an office's desktop
// does: each window is framed, under a title bar as high as the style's,
// once it is mapped; with LEDRIX_TEST_WINDOW_MANAGER_LATE set as well, only
// when a test calls realdisplay::FrameWindowsNow().

#include "controls/widgets/RealDisplayWindowManager.h"
#include "controls/widgets/ScreenServicesInstall.h"
#include "platform/PeerProcess.h"
#include "platform/db/EngineEnd.h"
#include "support/PrivateXvfb.h"
#include "support/UnexpectedBoxGuard.h"

#include <QApplication>
#include <QStyle>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

testing_support::PeerProcess* lateWindowManager = nullptr;

}  // namespace

bool realdisplay::FramesWhenTold()
{
    return lateWindowManager != nullptr;
}

bool realdisplay::FrameWindowsNow()
{
    if (!lateWindowManager || !lateWindowManager->WriteLine("frame"))
        return false;
    return lateWindowManager->ReadLine(std::chrono::seconds(30)) == "framed";
}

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
        std::unique_ptr<testing_support::PeerProcess> windowManager;
        if (const char* manager = std::getenv("LEDRIX_TEST_WINDOW_MANAGER"); manager && !listing) {
            const int title = app.style()->pixelMetric(QStyle::PM_TitleBarHeight);
            std::vector<std::string> arguments{std::to_string(title)};
            const bool late = std::getenv("LEDRIX_TEST_WINDOW_MANAGER_LATE") != nullptr;
            if (late)
                arguments.emplace_back("--frame-when-told");
            windowManager = std::make_unique<testing_support::PeerProcess>(manager, arguments);
            if (windowManager->ReadLine(std::chrono::seconds(30)) != "ready") {
                std::cerr << "The window manager " << manager << " did not take the display\n";
                return 1;
            }
            if (late)
                lateWindowManager = windowManager.get();
        }
        // As the program does at start: waits process window messages.
        InstallScreenServices();
        // A box no test expects fails its test in seconds, not at the time-out.
        InstallUnexpectedBoxGuard();
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
        lateWindowManager = nullptr;
    }
    // The application object closes its connection before the server goes.
    display.reset();
    db::EndProcess(status);
}
