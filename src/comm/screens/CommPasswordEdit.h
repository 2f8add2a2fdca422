#pragma once
// What the password edits of the communication windows share: only
// letters and digits (and the copy and paste keys) get through, and a text
// with a blank is refused when the edit is left.

#include <QChar>
#include <functional>

class QLineEdit;

// Letters, digits, Ctrl+C and Ctrl+V (Enter and Backspace pass anyway).
bool IsCommTextKey(QChar c);
// When the edit's text holds a half-width or full-width blank: the message
// and, once the focus change under way has ended, the focus back in the
// edit. True when it refused.
bool RefuseBlankPassword(QLineEdit* edit);
// Runs onExit when the edit loses the focus to another control of its
// visible window, once per stay in the edit: the focus changes a check
// causes (its message box, the return to the edit) do not run it again.
void WatchEditExit(QLineEdit* edit, std::function<void()> onExit);
