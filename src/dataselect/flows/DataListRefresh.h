#pragma once
// Bringing the selection screen's rows back in step with their data
// folders. A row is read again from its folder's information file and its
// database; a folder that lost its data leaves a blank area; merged data
// gets its child rows rebuilt from the sub-folders that hold data. The
// whole-list refresh ("更新") does this for every row, labelling the
// progress window and stopping at its cancel between two rows; in the
// server modes it first closes up the list's numbers and reads the list
// again.

#include "dataselect/flows/DataSentakuContext.h"

struct TListRefreshResult {
    bool Cancelled = false;  // the operator stopped a whole-list refresh
};

class TDataListRefresh final {
public:
    explicit TDataListRefresh(TDataSentakuContext& context) : ctx_(context) {}

    // row -1: every row; a row: that row only.
    TListRefreshResult Run(int row);

    // Writes the row to the data list; throws std::runtime_error for a row
    // without a registered path.
    void SaveRowRecord(const TDataListRec& rec);
    // Removes the child rows of the row's entry: all (the list's, and the
    // data of the merged children the list records, its files only and
    // never a folder another row names: see DataFolderRemoval.h and
    // OwnMergedChildFolders), or only the row itself. A child's data that
    // another program has open stays.
    void RemoveChildRows(int row, bool all);

private:
    void RefreshRow(int row);
    // The row from the information read last (the context's), or blank.
    void SetRowFromDataInfo(TDataListRec& rec, bool blank);
    void SyncChildRows(int row);
    // The distributed data of a merged row's child, under its lock.
    void RemoveChildData(const std::string& parent, const std::string& folder);
    // The same on the database server: its database dropped first, the
    // folder kept where the drop did not take it.
    void RemoveChildOnServer(IDataServerFiles& files, const std::string& folder);

    TDataSentakuContext& ctx_;
};
