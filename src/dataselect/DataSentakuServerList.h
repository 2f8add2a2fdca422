#pragma once
// The share-server side of the data list: the area lists of share drives
// (SERVERDATALIST, CHILD_SERVERDATALIST), kept per group and drive letter.
//
// It works on a data-list store (DataSentakuListCtl.h): the store's
// statements, its column gates and its transaction conventions, and the
// store's DataList and ChildList receive the areas read. The store writes a
// shared row's area through it, so both lists stay in step.

#include "dataselect/DataSentakuListCtl.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataSentakuServerList final {
public:
    explicit TDataSentakuServerList(TDataSentakuListCtl& store) : store_(store) {}

    // The share-server list of the drive of drivePath into the store's lists:
    // mode 0 loads the stored areas, mode 1 empties the stored list and
    // builds blank areas from the drive's folders (the caller saves them).
    // Only while the store's ServerList is 1.
    void ServerExecute(std::uint8_t mode, const std::string& drivePath, std::uint8_t sortKind, bool descending,
                       const std::string& orderText);
    // Upserts the share-server row of a shared row (NETDRIVE 1) and mirrors
    // its data lock into the main list; rec.REC becomes the area's number.
    bool UpdateServerDataListRecord(TDataListRec& rec, std::int32_t withNames, bool showError);
    bool UpdateServerDataListChildRecord(TDataListRec& rec, std::int32_t withNames, bool showError);
    bool DeleteServerDataListChildRecord(const TDataListRec& rec, bool showError);
    // "sv%.4d" of the highest area number of the drive plus add; "sv0001"
    // on any failure.
    void GetNewServerFolderName(const std::string& drivePath, std::int32_t add, std::string& name);
    // The local folder of a registered share area (kind 10: a child area).
    void GetServerLocalFolder(const std::string& path, std::uint8_t kind, std::string& folder);
    // Names of the sub-folders of path, without the backup folders.
    static void GetServerSubFolders(const std::string& path, std::vector<std::string>& list);

private:
    // The SET lines of a share-server row (names only with withNames 1).
    std::string ServerSetLines(const std::string& table, std::int32_t withNames) const;
    std::string ServerInsertLines(const std::string& table) const;
    void ReadServerRows(TDataSentakuRecArray* parents, bool children);

    TDataSentakuListCtl& store_;
};
