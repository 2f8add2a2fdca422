#pragma once
// The window manager of the tests on a real display (RealDisplayTestMain.cpp),
// where one runs in the mode that frames windows only when told.

namespace realdisplay {

// Whether the tests' window manager runs in the mode that frames when told.
bool FramesWhenTold();

// Frames every window mapped so far and waits until the window manager has
// done so; false without such a window manager.
bool FrameWindowsNow();

}  // namespace realdisplay
