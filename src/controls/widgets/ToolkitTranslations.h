#pragma once
// The toolkit's own dialogs and menus (file and colour dialogs, the print
// dialog, the text fields' context menu, the buttons of its message boxes)
// speak Japanese like the rest of the program: its Japanese translations are
// loaded into the application once it exists. Without the translation file
// they stay in English.

void LoadToolkitTranslations();
