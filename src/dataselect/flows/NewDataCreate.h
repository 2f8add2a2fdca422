#pragma once
// Making new data in an empty place of the list (F3 on a blank row, or a
// choice of an empty folder that the operator agreed to fill). The data
// itself is made by the basic-settings program "QvKihonWiz", started
// modally on the place's folder; around it this flow makes the folder (on
// the data server in the server modes), marks it "creating" while the
// program runs (in the server modes the row is locked by this operator,
// since the client keeps no information file there), and afterwards takes
// the row as the program registered it.
//
// A creation that does not end in data (the program cancelled, was not
// there, or failed) puts the place back: a folder this run made that holds
// no data goes again, any other folder is free again. Nothing that holds
// data is ever removed, and no folder stays marked for a creation that
// nobody runs: the mark is journaled before it is made, so that a
// selection that never ends (a kill, a power cut) has it set back the same
// way at the next start (DataStepJournal.h).

#include "dataselect/flows/DataSentakuContext.h"

#include <cstdint>
#include <string>

class TNewDataCreate final {
public:
    explicit TNewDataCreate(TDataSentakuContext& context) : ctx_(context) {}

    // The program's answer (1 data made, 2 cancelled, anything else
    // failed); 0 when the place is not free or has no row. Throws
    // std::runtime_error when the folder cannot be made.
    std::int32_t Run(int row);

private:
    std::int32_t Launch(int row, const std::string& folder);
    // After the data was made: the row and its children as the program
    // registered them; the children of shared data are registered under
    // the share server's path.
    void TakeRegisteredRow(int row, const std::string& folder);

    TDataSentakuContext& ctx_;
};
