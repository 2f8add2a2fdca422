#pragma once
// The data set a copy (F2) keeps until it is pasted (the second F2): copy
// mode. While it is kept its folder says "copying" to every operator, so
// whatever ends copy mode (the paste, Esc, the form's close, a refused
// command) must free the folder again.

#include "foundation/data/DataListController.h"

#include <cstdint>
#include <memory>
#include <string>

class TDataSentakuContext;
class TDataStepJournal;

struct TDataCopySource {
    bool Active = false;
    std::string Folder;
    // The source's row, its name (ENTTEXT and display name) already the
    // copy's new name.
    TDataListRec Row;
    // The distributed data below it, for merged data.
    TDataListArray Children;
    // The journal of the source's mark, held while copy mode lasts, so that
    // a program that never ends copy mode does not leave the source marked
    // for ever (DataStepJournal.h).
    std::shared_ptr<TDataStepJournal> Journal;
};

// The name a copy of data named `name` gets: "～コピー" behind it, within
// the 40 bytes a data-list name holds.
std::string CopyNameOf(const std::string& name);

// Ends copy mode (also a paste's, which switched it off when it started):
// the source's folder is free again and the source forgotten.
void EndCopyMode(TDataSentakuContext& context);
