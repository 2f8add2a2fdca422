#pragma once
// The data areas of one share drive as the shared-data screen holds them:
// the areas registered for the drive (SERVERDATALIST, with the child rows
// of merged data), which of them pass the search conditions, the order
// they are read in, and bringing the registered rows in line with the area
// folders.
//
// An area is a folder directly under the drive's share folder
// ("X:/ledrixzaimu/sv0001"), holding the company database and its
// information file; its state and summary are what that file says.

#include "dataselect/DataKensakuRec.h"
#include "dataselect/DataSentakuListCtl.h"
#include "foundation/data/DataInfomationRec.h"

#include <cstdint>
#include <string>
#include <vector>

class TServerAreaList final {
public:
    // Works in the program's connection mode on the share-server list.
    TServerAreaList();

    TDataSentakuListCtl& Store() { return store_; }
    TDataSentakuRecArray& Areas() { return store_.DataList; }
    // The area at an index into Areas; nullptr outside them.
    TDataSentakuRec* Area(std::int32_t index);
    // Indexes into Areas of the areas that pass the conditions, in order.
    const std::vector<std::int32_t>& Shown() const { return shown_; }

    // The drive in use: its letter (empty without a share drive) and the
    // folder its areas live in, "X:/" + the share folder's name.
    void SetDrive(const std::string& letter);
    const std::string& DriveLetter() const { return letter_; }
    const std::string& AreaRoot() const { return areaRoot_; }

    TDataKensakuRec Conditions;
    std::int32_t SortColumn = -1;  // a grid column; -1 the list's own order
    bool Descending = false;

    // Reads the drive's registered areas (refresh: built afresh from the
    // drive's folders, each brought in line with its folder and saved) and
    // lets through those that pass the conditions.
    void Query(bool refresh);
    void Filter();

    // The folder's state without any message: 0 when it holds no data file
    // (Info cleared), else the state its information file records (the file
    // is made from the database first when missing). Info holds what was
    // read.
    std::uint8_t ReadFolderState(const std::string& folder);
    // The folder's share mark (2 taken by an operator, 1 free).
    std::uint8_t ShareStatus(const std::string& folder);
    TDataInfomationRec Info;

    // Fills the area row from Info; REC, ROWNO, NETDRIVE, PASNAME and
    // DATA_STATUS stay.
    void FillFromInfo(TDataListRec& rec);
    // An empty area: no data, named "空き領域".
    static void MakeEmptyArea(TDataListRec& rec);
    // Writes the area row: with its data file as it is; without, an area
    // that has a name is written as an empty area under that name; one
    // without either is not written.
    void SaveArea(TDataListRec& rec);

private:
    void BringInLine(TDataListRec& rec);

    TDataSentakuListCtl store_;
    std::string letter_;
    std::string areaRoot_;
    std::vector<std::int32_t> shown_;
};

// Whether the folder holds the company database file.
bool HoldsDataFile(const std::string& folder);

// The text with every occurrence of from replaced by to (a child's path
// moved with its parent's).
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
