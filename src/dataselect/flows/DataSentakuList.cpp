/*
 * Keeps the store's rows of one data place, the indexes of the rows that pass the conditions, and
 * the grid's sort state. SortBy only changes that state, so a Query must follow before the rows
 * are reordered.
 */
#include "dataselect/flows/DataSentakuList.h"

#include "dataselect/DataListFilter.h"

TDataSentakuList::TDataSentakuList(db::ConnectionMode mode)
{
    store_.SetListMode(db::ModeNumber(mode));
}

TDataSentakuRec* TDataSentakuList::Entry(std::int32_t loaded)
{
    if (loaded < 0 || loaded >= static_cast<std::int32_t>(store_.DataList.size()))
        return nullptr;
    return &store_.DataList[static_cast<std::size_t>(loaded)];
}

std::int32_t TDataSentakuList::Query()
{
    store_.SetDataPlace(PlaceNo);
    store_.Execute(0, SortKindOfColumn(SortColumn), SortDescending != 0, "");
    Filter();
    return static_cast<std::int32_t>(store_.DataList.size());
}

void TDataSentakuList::Filter()
{
    shown_ = FilterDataList(store_.DataList, Conditions);
}

bool TDataSentakuList::SortBy(std::int32_t column)
{
    // Column 2 has no sort kind, so a click on it changes nothing.
    if (!(column == 0 || column == 1 || (column >= 3 && column <= 7)))
        return false;
    // From the list's own order (-1), a click on No goes straight to descending.
    if (column == SortColumn || (column == 0 && SortColumn < 0))
        SortDescending = SortDescending ? 0 : 1;
    else
        SortDescending = 0;
    SortColumn = column;
    return true;
}
