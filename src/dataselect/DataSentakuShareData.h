#pragma once
// Shared data in stand-alone mode: the share area behind a local data
// folder, the full record of a local folder, and taking a shared data set
// from its area into the local folder and storing it back, with the
// data-list rows kept in step.
//
// It works on a data-list store (DataSentakuListCtl.h): the store's list
// mode, statements and transaction conventions. The copies and the share
// mark belong to the information object (ShareDataInfo.h); this class
// decides what is copied and tells the operator why a take or store was
// refused.

#include "dataselect/DataSentakuListCtl.h"

#include <cstdint>
#include <string>

class TDataSentakuShareData final {
public:
    explicit TDataSentakuShareData(TDataSentakuListCtl& store) : store_(store) {}

    // The share area registered for a local data folder (a local copy's
    // folder number names its shared row).
    bool ConvLocalPathToSharePath(const std::string& path, std::string& sharePath, std::int32_t& netDrive,
                                  std::int32_t& kyoyuLock);
    // 1 when the folder is registered (rec filled with its children), 0
    // when not (rec blank).
    std::int32_t LoadDataListRecordByPath(const std::string& path, TDataSentakuRec& rec);
    // quiet 1 keeps an unreachable area silent and makes the copies answer
    // with results instead of raising their messages.
    // 1 taken, 0 not taken, -1 refused (damaged, or in use by another).
    std::int32_t GetShareData(TDataSentakuRec& rec, std::int32_t quiet);
    // 1 stored, 0 not stored, -1 refused.
    std::int32_t PutShareData(TDataSentakuRec& rec, std::int32_t quiet);

private:
    TDataSentakuListCtl& store_;
};
