#pragma once
// The toolkit's own dialogs (the file dialog) carry tool buttons that take
// only Space: Return on one goes on to the dialog's default button, so a user
// who moved to "new folder" and pressed Return would have the file chosen
// and the dialog closed instead. Once this is installed on a window, Return
// and Enter click the focused tool button, as they click every other button
// of the program. It covers the tool buttons the window has when it is
// called.

class QWidget;

void ReturnClicksToolButtons(QWidget& window);
