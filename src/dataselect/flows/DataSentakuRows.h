#pragma once
// The rows of the data list as the selection screen shows them, as its
// flows see them. The screen's grid answers: a shown row is a loaded entry
// of the list (TDataSentakuList) or one of that entry's children, and the
// grid keeps beside each row what the row checks need (its merged-data
// kind, its update lock, its state, its lock holder).
//
// Rows are numbered from 0 in the order shown. A row number outside the
// rows shown names no row: the lookups answer nullptr, false or 0 for it.

#include "dataselect/DataListRecords.h"

#include <string>

class IDataSentakuRows {
public:
    virtual ~IDataSentakuRows() = default;

    virtual int Rows() const = 0;
    // The row the cursor is on; -1 when there is none.
    virtual int CurrentRow() const = 0;

    // The record of the row: the entry's own for a parent row, the child's
    // for a child row.
    virtual TDataListRec* RowRecord(int row) = 0;
    // The loaded entry the row belongs to (a child row's parent entry).
    virtual TDataSentakuRec* LoadedEntry(int row) = 0;
    // The parent row of a child row; any other row is its own parent.
    virtual int ParentRow(int row) const = 0;
    // Whether the row is a child row of merged data (kind above 2).
    virtual bool IsChildRow(int row) const = 0;
    // The position of a child row among its entry's children.
    virtual int ChildIndex(int row) const = 0;
    // Whether the row shows a data name (a blank area shows none).
    virtual bool ShowsName(int row) const = 0;
    // Whether the row's data forbids the update it is waiting for.
    virtual bool UpdateForbidden(int row) const = 0;
    // The operator number holding the row's data lock; 0 none.
    virtual int LockHolder(int row) const = 0;

    // Shows the row's data as damaged (its state and its colour).
    virtual void ShowDamaged(int row) = 0;
    // Colours a parent row whose children hold damaged data.
    virtual void ShowDamagedChildren(int row) = 0;
    // Shows the row's data lock as held by the operator number (0 free).
    virtual void ShowLockHolder(int row, int holder) = 0;
    // Draws the row's entry again from the list, children included; row is
    // the entry's parent row.
    virtual void RefillEntry(int row) = 0;
    // Reads the list again and draws it, keeping the rows at the top where
    // they were and putting the cursor on the row of rec (by its number and
    // folder) or, without it, near the top.
    virtual void Reload(const TDataListRec& rec) = 0;
    // Puts the cursor on the row, at its first column or at its name.
    virtual void MoveCursor(int row) = 0;
    virtual void MoveCursorToName(int row) = 0;

    // Marks the row's data damaged in its record and on the screen.
    void MarkDamaged(int row)
    {
        if (TDataListRec* rec = RowRecord(row))
            rec->DATA_STATUS = 1;
        ShowDamaged(row);
    }

    // The local data folder of the row's record; empty for no row.
    std::string RowDataPath(int row)
    {
        const TDataListRec* rec = RowRecord(row);
        return rec ? MakeLocalDataFolder(*rec) : std::string();
    }
};
