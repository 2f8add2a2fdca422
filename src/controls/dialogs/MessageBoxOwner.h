#pragma once
// The window a message box belongs to, and the box run over it.
//
// A box without an owner is a window of its own: the window manager may
// put it behind the form that asked, which then looks frozen, and when it
// closes nothing gives the keyboard back to that form. The active window
// is the owner when there is one; in the moment after another window of
// the program closed (a progress window, a dialog) there is none, and the
// box takes the modal dialog the operator is in, or else the program's
// visible main window.

class QDialog;
class QWidget;

// The owner a box asked for now should have; none only when the program
// shows no window at all.
QWidget* MessageBoxOwner();

// Runs the box modally over its owner: raised and made active when it
// shows, and the owner made active again when it closes, so that the keys
// go on where the operator was. Answers the box's result.
int ExecOverOwner(QDialog& box);
