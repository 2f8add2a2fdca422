#pragma once
// The data list as the selection screen holds it: the store's rows of the
// current data place, the conditions in force, which rows pass them and the
// column the list is sorted by.
//
// Columns are the grid's: 0 No, 1 code, 3 name, 4 fiscal year, 5 period,
// 6 folder, 7 version (DataListFilter.h turns them into the store's sort
// kinds); -1 is the list's own order by number.

#include "dataselect/DataKensakuRec.h"
#include "dataselect/DataSentakuListCtl.h"
#include "platform/db/ConnectionMode.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataSentakuList final {
public:
    // The store in the connection mode, at data place 0.
    explicit TDataSentakuList(db::ConnectionMode mode);

    TDataSentakuListCtl& Store() { return store_; }
    TDataSentakuRecArray& Entries() { return store_.DataList; }
    const TDataSentakuRecArray& Entries() const { return store_.DataList; }
    // The loaded entry of an index into Entries; nullptr outside them.
    TDataSentakuRec* Entry(std::int32_t loaded);
    // Indexes into Entries of the rows that pass the conditions, in order.
    const std::vector<std::int32_t>& Shown() const { return shown_; }

    TDataKensakuRec Conditions;
    std::int32_t SortColumn = -1;
    std::uint8_t SortDescending = 0;
    // The data place whose list is read (the server modes have several).
    std::int32_t PlaceNo = 0;
    std::string PlacePath;

    // Reads the place's list in the sort column's order and filters it;
    // the number of rows read.
    std::int32_t Query();
    // Lets through the rows read that pass the conditions.
    void Filter();
    // A click on a column's header. A column with an order of its own
    // becomes the sort column, ascending; clicked again (or No while the
    // list is in its own order) it turns the order. False for the others,
    // which leave the order as it is.
    bool SortBy(std::int32_t column);

private:
    TDataSentakuListCtl store_;
    std::vector<std::int32_t> shown_;
};
