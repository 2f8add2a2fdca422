#pragma once
// Deleting the data set of the current row: its own files and those of
// the data merged under it, the folder where nothing else is left in it
// (DataFolderRemoval.h; in the server modes its database and folder on the
// server), and its row of the data list. A folder that stays for what
// else it holds is told in one line; the delete still succeeds. The data
// must be sound, free, not the data the program started with or has
// chosen, not shared or cloud-shared, and the operator's to use; the
// operator agrees in a box that names the data. A damaged row skips the
// checks of its data but never those that keep other operators' data and
// anything outside the data folders safe. A refused delete ends copy mode.
// Once agreed, the delete takes the lock of the data and of each merged
// child (the children the data list records, never a folder another row
// names) and holds it until the files are gone and the list is written;
// data another program opened meanwhile refuses the delete with the
// status box, and nothing changes. In the server modes the server's engine
// drops each database, and a drop it refuses stops the delete there.

#include "dataselect/flows/DataSentakuContext.h"
#include "platform/DataFileLock.h"

#include <optional>
#include <string>
#include <vector>

enum class TDeleteResult {
    NotDone = 0,  // refused, or the operator did not agree
    Deleted = 1,
    Failed = -1  // the folder or the list row could not be removed
};

class TDataSetDelete final {
public:
    explicit TDataSetDelete(TDataSentakuContext& context) : ctx_(context) {}

    // reportFailure: a list row that cannot be deleted is reported.
    TDeleteResult Run(int row, bool reportFailure);

private:
    // Every refusal, told to the operator; damaged: the row's data is
    // damaged, which skips the data's own checks.
    bool RefusedAny(int row, const std::string& folder, bool damaged);
    bool Refused(int row, const std::string& folder);
    bool Agreed(int row, const std::vector<std::string>& children);
    // Takes the lock of the data and of each merged child, into held; false
    // (told) where another program has one open or a mark written since
    // the first look refuses the data.
    bool HoldData(const std::string& folder, const std::vector<std::string>& children, bool damaged,
                  std::vector<platform::DataFileLock>& held);
    void RefuseHeld(const std::string& folder);
    // The removal, each of the children first; what to tell afterwards
    // (empty: nothing), or nothing where the data stays (told).
    std::optional<std::string> RemoveHere(const std::string& folder, const std::vector<std::string>& children);
    std::optional<std::string> RemoveOnServer(int row, const std::string& folder,
                                              const std::vector<std::string>& children, bool damaged);
    void UpdateParentOfChild(int row);
    // The other rows' data folders below the folder, as the data list
    // names them.
    std::vector<std::string> OtherRowsIn(int row, const std::string& folder);

    TDataSentakuContext& ctx_;
};
