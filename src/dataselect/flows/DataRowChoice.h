#pragma once
// Choosing a row of the selection screen (F12, Enter, a double click): the
// checks of the row's folder for the request's kind of work and what
// follows them. A data set is chosen when it may be used; an empty place
// when the kind looks for one; an empty folder may get new data first; the
// carrying of data (kind 5) saves or restores at once. A refused row is
// read again from its folder.

#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataSentakuContext.h"

#include <cstdint>
#include <string>

enum class TRowChoice {
    NoRow,  // no row to choose from
    Stay,   // nothing chosen; the screen stays open
    Chosen  // the choice is made (the program has it): the screen closes with 1
};

class TDataRowChoice final {
public:
    explicit TDataRowChoice(TDataSentakuContext& context) : ctx_(context) {}

    TRowChoice Run(int row);

private:
    TRowChoice ChooseDataSet(const TDataListRec& rec, int row);
    TRowChoice ChooseEmptyPlace(int row);
    // The folder check of the chosen folder, its failures answered: a row
    // without a folder is refused as such, anything else that fails in
    // reading the folder goes to the data check.
    TFolderCheck CheckChosenFolder();
    void RefuseRow(int row, TFolderCheck check);
    TRowChoice Refuse(const char* message);

    TDataSentakuContext& ctx_;
};
