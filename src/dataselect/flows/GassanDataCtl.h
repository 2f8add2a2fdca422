#pragma once
// Merged data and its distributed children.
//
// Merged data (合算データ) is a data set whose folder holds numbered
// sub-folders, each with a complete company database for distributed input
// (分散データ). TGassanDataCtl finds the children of one merged data set,
// makes a new child (a folder, a copy of the merged database emptied of its
// journals and balances and marked as a child, a child row of the data
// list) and writes the merged data's kind and child count into its
// settings.
//
// Calling order: SetGassanPath (the merged data's local folder),
// SetGassanListEntry (its data-list number), SetGassanActive(true), which
// reads the children; then MakeBunsanData and/or WriteGassanSettings.
// Changing the folder or the number makes the control inactive until it is
// activated again. Reading the children works in stand-alone mode only; in
// the server modes the list stays empty.
//
// Connections. The control opens the merged and the child databases
// through the program's company connection it is given (replacing whatever
// that had open) and closes them again with the information refresh. What it needs
// to know of the merged data once it is open comes from the reader its
// maker gives it.

#include "dataselect/DataSentakuListCtl.h"
#include "dataselect/CompanyDataLink.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataInfomationRec.h"
#include "platform/db/ConnectionMode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The merged data set being worked on.
struct TGassanDataRec {
    std::int32_t REC = 0;
    std::int32_t Reserved = 0;  // always 0
    std::string Path;
    // The data's branch/facility switch: when set, children are named by
    // facility code.
    std::int32_t Siten = 0;
    std::int32_t Count = 0;  // the merged count the data records
};

// What the control reads of the merged data once it is open: the chart
// (medical corporations name their children by facility), the merged kind
// (1 merged, 2 merged head and branch), the count it records and its
// facility switch. Nothing when the data's information cannot be read.
struct TGassanDataFacts {
    bool Medical = false;
    std::uint8_t GassanKind = 0;
    std::int32_t Siten = 0;
    std::int32_t GassanCount = 0;
};
using TGassanFactsReader = std::function<std::optional<TGassanDataFacts>()>;

// One existing child.
struct TGassanChildDataRec {
    std::int32_t REC = 0;     // the merged data's number
    std::int32_t Number = 0;  // the child's row number in the data list
    std::string Name;         // "%.2d" facility code with the facility switch, else empty
    std::string Folder;
};
using TGassanChildDataArray = std::vector<TGassanChildDataRec>;

class TGassanDataCtl final {
public:
    // mode, host: how the data is reached; company: the connection the
    // control opens the data on; readFacts reads the merged data once the
    // control has opened it there.
    TGassanDataCtl(db::ConnectionMode mode, std::string host, ICompanyDataLink& company, TGassanFactsReader readFacts);
    ~TGassanDataCtl();
    TGassanDataCtl(const TGassanDataCtl&) = delete;
    TGassanDataCtl& operator=(const TGassanDataCtl&) = delete;

    void SetGassanPath(const std::string& folder);
    void SetGassanListEntry(std::int32_t rec);
    // Setting the flag reads the merged data's children.
    void SetGassanActive(bool active);
    bool Active() const { return active_; }

    const TGassanDataRec& GassanData() const { return gassan_; }
    const TGassanChildDataArray& Children() const { return children_; }

    // Makes a distributed child: under the facility code with the facility
    // switch, else under code or, empty, the next free folder number. True
    // when the child was made and registered; a child that cannot be made
    // is reported and leaves no folder behind. A folder number past 999
    // throws std::runtime_error.
    bool MakeBunsanData(const std::string& code);
    // Empties the child copy being made: audit state, balances, journals
    // and their counters, and marks it as a child (kind 10, count 0).
    // Reports a failure ("分散入力用データの初期化に失敗しました。") and
    // throws.
    void AccDataSyokika();
    // Writes the kind and the count (0 for kinds 0 and 10) into the merged
    // data's settings. False without a merged folder or when its data does
    // not connect.
    bool WriteGassanSettings(std::int32_t kind, std::int32_t count);

    // The index of the child of that folder; -1 when none.
    int IndexOfGassanChild(const std::string& folder) const;
    // step + the highest child number; step - 1 without children.
    std::int32_t NextGassanChildNumber(std::int32_t step) const;

    // The step a child's initialisation is at, with its text; set by a
    // caller that shows a progress window (only children with a facility
    // code report).
    std::function<void(const std::string& text)> OnProgress;

private:
    void LoadGassanChildren();
    void ListChildFolders(std::uint8_t kind);
    void ClearChild();
    void Step(const char* format);

    db::ConnectionMode mode_;
    std::string host_;
    ICompanyDataLink& company_;
    TGassanFactsReader readFacts_;
    bool active_ = false;
    std::string path_;
    std::int32_t rec_ = 0;
    std::int32_t netDrive_ = 0;
    std::string registeredPath_;
    bool medical_ = false;
    TGassanDataRec gassan_;
    TGassanChildDataArray children_;
    // The child being made.
    std::string childFolder_;
    std::string childCode_;
    TDataInfomationRec childInfo_;

    std::unique_ptr<TDataSentakuListCtl> list_;
    TDataInfomation info_;
};

// "%.3d" of the highest number among the folder's sub-folder names (names
// that are not numbers count 0) plus step; empty for a missing folder.
// Past 999 throws std::runtime_error "作成できるフォルダ名は[999]までです。".
std::string NextGassanFolderName(const std::string& folder, std::int32_t step);
