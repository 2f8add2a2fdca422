#pragma once
// What this computer writes into a share area's own records: the area's row
// of the share-server list with the three values its information file
// keeps of the row (the name, the update and the journal-input
// prohibitions), and the area's share mark. The data-selection screen
// writes through it after it changed a shared row it holds, and the
// shared-data screen after its own changes.
//
// The information file is written in stand-alone mode only, like every
// write of the per-data information object.

#include "dataselect/DataSentakuListCtl.h"

#include <cstdint>
#include <string>

class TServerAreaInfo final {
public:
    explicit TServerAreaInfo(TDataSentakuListCtl& store) : store_(store) {}

    // An area row (merged kind 0, 1 or 2) or a child row: the row into the
    // share-server list and, when that worked and the folder is there, the
    // three values into its information file. False when the row was not
    // written.
    bool WriteDataListInfo(const TDataListRec& row);
    // Sets the folder's share mark to kind (1 free, 2 taken) when it says
    // otherwise; true when it wrote.
    bool WriteServerShareStatus(const std::string& folder, std::uint8_t kind);

private:
    TDataSentakuListCtl& store_;
};
