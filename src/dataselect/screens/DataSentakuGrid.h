#pragma once
// The data list in the selection screen's grid: the shown entries of the
// list (TDataSentakuList) and their child rows, filled row by row with the
// texts, pictures and colours a row shows, and the rows as the screen's
// flows see them (IDataSentakuRows).
//
// The grid has twenty columns, the hidden ones carrying what the row
// checks need: 10 lock holder, 11 taken shared data, 12 version "a.b.c",
// 13 update lock (replaced by the update check's pending flag), 14
// merged-data kind, 15 index of the loaded row, 16 index of a child, 17
// data status, 18 cloud, 19 read only. Row -1's value (the row-header
// column) is the row's REC.

#include "dataselect/flows/DataSentakuList.h"
#include "dataselect/flows/DataSentakuRows.h"

#include <QIcon>

#include <cstdint>
#include <functional>
#include <memory>

class QFont;
class TDbUpdateCheck;
class TPerfectGrid;

class TDataSentakuGrid final : public IDataSentakuRows {
public:
    // Grid columns by meaning.
    enum Column : int {
        colNo = 0,
        colCode = 1,
        colCloud = 2,
        colName = 3,
        colNendo = 4,
        colKikan = 5,
        colFolder = 6,
        colVersion = 7,
        colLockPic = 8,
        colSharePic = 9,
        colLock = 10,
        colShareTaken = 11,
        colVersionText = 12,
        colUpdateLock = 13,
        colGassan = 14,
        colIndex = 15,
        colChild = 16,
        colStatus = 17,
        colCloudFlag = 18,
        colReadOnly = 19,
        ColumnCount = 20
    };

    // Whether cloud share applies to this program and connection mode and
    // data communication is there to set it up; otherwise the cloud column
    // (and the screen's cloud button) stays hidden.
    static bool CloudShareUsable();

    // filtered tells whether the grid shows a filtered list, whose entries
    // are found by their position among the shown ones rather than by
    // their loaded index.
    TDataSentakuGrid(TPerfectGrid& grid, TDataSentakuList& list, std::function<bool()> filtered);
    ~TDataSentakuGrid() override;
    TDataSentakuGrid(const TDataSentakuGrid&) = delete;
    TDataSentakuGrid& operator=(const TDataSentakuGrid&) = delete;

    // Columns, widths and colours for the connection mode.
    void SetUp();
    // index -1: the whole shown list (the headers marking the sort column);
    // else the shown entry at the position, with its children, at the row
    // being filled.
    void Fill(std::int32_t index);
    // A header click: the list sorted by the column and drawn again, the
    // cursor staying on the data set it was on. False for a column without
    // an order of its own.
    bool SortBy(int col);
    // The look of the row with the cursor, and after it has gone.
    void ShowFocused(int row);
    void ShowUnfocused(int row);

    // IDataSentakuRows.
    int Rows() const override;
    int CurrentRow() const override;
    TDataListRec* RowRecord(int row) override;
    TDataSentakuRec* LoadedEntry(int row) override;
    int ParentRow(int row) const override;
    bool IsChildRow(int row) const override;
    int ChildIndex(int row) const override;
    bool ShowsName(int row) const override;
    bool UpdateForbidden(int row) const override;
    int LockHolder(int row) const override;
    void ShowDamaged(int row) override;
    void ShowDamagedChildren(int row) override;
    void ShowLockHolder(int row, int holder) override;
    void RefillEntry(int row) override;
    void Reload(const TDataListRec& rec) override;
    void MoveCursor(int row) override;
    void MoveCursorToName(int row) override;

private:
    void FillRow(int row, const TDataListRec& rec);
    void SetShareColumns(int row, const TDataListRec& rec);
    void SetRowColors(int row);
    // Whether the row's data forbids the update it needs; run: ask the
    // update check again and keep its pending flag in the row.
    bool CheckDataUpdate(int row, bool run);
    // The position among the shown entries of the row's entry.
    std::int32_t DispIndex(int row) const;
    // The loaded index the row belongs to; -1 for none.
    int LoadedIndex(int row) const;

    TPerfectGrid& grid_;
    TDataSentakuList& list_;
    std::function<bool()> filtered_;
    std::unique_ptr<TDbUpdateCheck> updateCheck_;
    QIcon pictures_[3];  // 0 empty, 1 lock, 2 shared
    int rowCounter_ = 0;
};
