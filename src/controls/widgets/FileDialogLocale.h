#pragma once
// The toolkit's file dialog writes sizes and dates in the system's locale
// ("779 bytes", "12 Dec 2026 17:31") and calls a folder "Folder" whatever
// language is loaded: its model asks the system locale, and the kind names
// of its icon provider are missing from the toolkit's Japanese texts. Here a
// dialog shows them in the program's locale (the default locale, Japanese):
// sizes in KB, dates as the program writes them, 「フォルダ」 for a folder.
// Sorting stays the model's own (by size and time, not by the texts).

class QFileDialog;

void ShowFileDialogInProgramLocale(QFileDialog& dialog);
