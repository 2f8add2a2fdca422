#pragma once
// The toolkit's own dialogs and menus (file and colour dialogs, the print
// dialog, the text fields' context menu, the buttons of its message boxes)
// speak Japanese like the rest of the program: its Japanese translations are
// loaded into the application once it exists, and the default locale is
// Japanese. Without the translation file they stay in English. Sizes and
// times in the file dialog's columns follow the system's own locale.

void LoadToolkitTranslations();
