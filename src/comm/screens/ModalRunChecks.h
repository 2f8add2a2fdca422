#pragma once
// What the communication screens check before they run modally as process
// screens.

class TBSDI;

// How many screens besides the menu are open (the menu's command 10).
int OpenScreens();
// True (after its message) while other screens are open, unless the form
// skips that test, or when the form's set-up failed; otherwise the form is
// centred on the screen and may run.
bool ModalRunRefused(TBSDI& form);
