#pragma once
// The toolkit's file dialog lays its detail view out for English texts: the
// name takes the room and the size, kind and date columns cut their texts
// off ("XM...ント"). Here the name column takes what is left once the
// other columns have the width of their texts.

class QFileDialog;

void FitFileDialogColumns(QFileDialog& dialog);
