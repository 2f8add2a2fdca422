#pragma once
// Taking shared data from the share server to this computer and storing it
// back, from the selection screen (connection mode 0): by the buttons
// ("共有取得", "共有保管"), before a save, and around the use of a data set
// when sharing is automatic. A child row stands for its merged parent.
//
// The copies themselves and their refusals are the store's
// (DataSentakuShareData.h); here the screen asks first (by hand), shows the
// progress window, keeps the rows in step, and never stores damaged data.
// Each holds the data it replaces, and the data it reads, from the
// operator's answer until it is done (DataStepHold.h): data another
// program has open is refused with the status box.

#include "dataselect/flows/DataSentakuContext.h"
#include "dataselect/flows/DataStepHold.h"

#include <cstdint>
#include <optional>
#include <string>

class TShareDataTransfer final {
public:
    explicit TShareDataTransfer(TDataSentakuContext& context) : ctx_(context) {}

    // Takes the current row's shared data set: 1 taken; 0 not (also when
    // the operator said no); -1 refused (damaged or held by another). A
    // take that did not go through frees the local copy's mark again.
    std::int32_t GetShareData(bool automatic);
    // Stores the current row's data set back: 1 stored; 0 not (damaged
    // data, the operator said no, the copy failed); -1 held by another.
    std::int32_t PutShareData(bool automatic);
    // Before a save: true unless the current row is shared and not taken
    // here and taking and storing it again does not go through.
    bool AutoShareData();
    // Marks the loaded entry taken here (or free) in the list, in its local
    // folder's and the share area's information, children included.
    void SetShareLock(bool taken, TDataSentakuRec& entry);
    // After the data of a shared row taken here was made or restored: the
    // new data is stored to the share server (store) and the row marked
    // taken here again, since the store frees it; without store, or when
    // the store does not go through, the row only stays taken. Any other
    // row is left as it is.
    void KeepTakenAfterChange(int row, bool store);
    // Assigns the blank row a share area chosen on the shared-data screen
    // and takes its data: the row is rebuilt from the local folder. A take
    // that fails (0, or a message raised) leaves the row as it was.
    std::int32_t AssignArea(int row, const std::string& areaPath, const std::string& areaName);

private:
    // Whether the data set of the entry (or one of its children) fails its
    // check; the damaged rows are marked.
    bool FindDamage(int row, TDataSentakuRec& entry);
    // The hold of a take or a store over the entry's data here and in its
    // area (ShareStepFolders); nullopt after the status box named the
    // folder another program has open.
    std::optional<TDataStepHold> HoldShareStep(const TDataSentakuRec& entry, const std::string& local);
    // The store's take under the progress window.
    std::int32_t Take(TDataSentakuRec& entry, bool automatic);
    bool DataCheck(const std::string& folder, bool silent);
    void ShowEntryShared(int row, TDataSentakuRec& entry, bool taken);

    TDataSentakuContext& ctx_;
};
