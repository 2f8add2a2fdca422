#pragma once
// The checks of a data folder before the selection screen uses it: whether
// it holds data, in what state its holder left it, and telling the
// operator why a folder is refused. What the folder's information says is
// kept in the context (Info) for the flows after the check.

#include "dataselect/flows/DataSentakuContext.h"
#include "foundation/data/DataInfomationRec.h"
#include "platform/DataFileLock.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// The answer of CheckDataFolder.
enum class TFolderCheck : std::int32_t {
    Damaged = -3,  // the data check found the data damaged
    NoPath = -2,   // the row names no folder (choosing only)
    Refused = -1,  // in use, locked, or otherwise not to be used now
    Empty = 0,     // a usable folder without data
    HoldsData = 1  // a usable folder with data
};

// A row without a folder, where the kind of work needs one.
class EmptyDataPath : public std::runtime_error {
public:
    EmptyDataPath();
};

// The box "選択データの状態" naming the folder and who holds it, as
// ShowStatusBox shows it.
TDataSentakuNotice DataStatusNotice(const TDataSentakuFacts& facts, const std::string& folder,
                                    const TDataInfomationRec& info, bool inUseNote, bool fullOpcode = false);

class TDataFolderCheck final {
public:
    explicit TDataFolderCheck(TDataSentakuContext& context) : ctx_(context) {}

    // Whether the folder may be used for the request's kind of work. A
    // blank folder throws EmptyDataPath but when choosing only; reading the
    // folder's information may throw as well.
    TFolderCheck CheckDataFolder(const std::string& folder);
    // The state of the folder's data (DataStatus* of DataInfomationRec.h),
    // its information kept in the context. warn: a folder without data is
    // reported (and answers 0); box: a state that refuses the data is shown
    // with its holder. Data another program has open (the data file's lock,
    // DataFileLock.h) is in use whatever its information file says.
    std::uint8_t CheckDataStatus(const std::string& folder, bool warn, bool box);
    // Whether the folder holds a company database (on the data server in
    // the server modes).
    bool DataFileExists(const std::string& folder) const;
    // The same, empty when the server could not be asked (reported
    // already): no answer, not a folder without data.
    std::optional<bool> AskDataFileExists(const std::string& folder) const;
    // The box "選択データの状態" naming the folder and who holds it;
    // fullOpcode shows the holder's whole operator code, not his number.
    void ShowStatusBox(const std::string& folder, const TDataInfomationRec& info, bool inUseNote,
                       bool fullOpcode = false);

private:
    // "In use" set by the logged-on operator on this computer (the mark
    // names it) in a folder that is not on a share and that the program
    // does not have open: a state that a close which could not write the
    // folder's information file, or a run that never got to its close, left
    // behind. Two installations on one computer (two users, two containers)
    // share its name and the operator code, so the mark alone does not say
    // that nobody uses the data: the data file's lock, which every program
    // holds while it has the data attached, must be free too (CheckDataStatus
    // asks it first). The state then goes back to free without the details
    // dialog, the lock held meanwhile; where the lock cannot be taken or the
    // state cannot be written the folder stays refused as before.
    bool LeftInUseHere(const std::string& folder) const;
    void TakeBackLeftInUse(const std::string& folder);
    // Who holds the folder's data file's lock: nobody in the server modes,
    // whose files only the server opens.
    platform::DataFileHolder HolderOf(const std::string& folder) const;
    // The folder's state as the server modes know it: the data list's lock
    // and the server's attachments.
    TDataInfomationRec ReadServerFolderStatus(const std::string& folder) const;

    TDataSentakuContext& ctx_;
};
