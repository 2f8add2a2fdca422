#pragma once
// One hand on the data for the whole of a step that replaces or removes a
// company's files (a paste, a restore, a take of shared data, a rebuild):
// the data file's lock (platform/DataFileLock.h) taken when the step starts
// to act, after every question to the operator, and held as an object for
// exactly the step's own life, until the files stand and the marks are
// written.
//
// A test of the lock before the operator's consent proves nothing once he
// has answered: another installation on this computer (another home, its
// own engine, the same host name and operator code) may open the data
// while the question stands open, and a step that then acted would put
// another file under it. A hold that cannot be taken refuses the step
// before anything changed.
//
// A file put in the data file's place is another file (another inode) with
// a lock of its own. The step holds the new file before the old hold goes:
// a file that is renamed into place is held beside it first (Add); a file
// the engine wrote in place anew is taken once it stands (Renew).
//
// In the server modes only the server opens the data's files: a step there
// holds nothing, and the server's own attachments stand in the way.

#include "foundation/data/DataListController.h"
#include "dataselect/flows/DataSentakuFacts.h"
#include "dataselect/flows/DataSentakuScreen.h"
#include "platform/DataFileLock.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TDataSentakuContext;

class TDataStepHold final {
public:
    // Holds nothing and takes nothing: the hold of a step in the server
    // modes, where Add and Renew answer true.
    TDataStepHold() = default;
    TDataStepHold(TDataStepHold&&) noexcept = default;
    TDataStepHold& operator=(TDataStepHold&&) noexcept = default;
    TDataStepHold(const TDataStepHold&) = delete;
    TDataStepHold& operator=(const TDataStepHold&) = delete;

    // Takes the lock of the data file in every folder (a folder without
    // one is held as it is: nothing of it can be open); nullopt when
    // another program holds one of them, with refusedFolder set to it, and
    // nothing held then. Throws std::system_error when the file system
    // cannot lock.
    static std::optional<TDataStepHold> Take(const std::vector<std::string>& folders,
                                             std::string* refusedFolder = nullptr);

    // Holds the file as well: one about to be renamed into a data file's
    // place, whose lock then is the data's. False when another program
    // holds it.
    bool Add(const std::string& file);
    // Holds the data file of the folder as it stands now, the file it
    // replaced still held until the step ends. False when another program
    // opened the new file first.
    bool Renew(const std::string& folder);

private:
    bool local_ = false;
    std::vector<platform::DataFileLock> locks_;
};

// The folders and every folder within them that hold a data file, as far
// down as they go (a merged data's children, an office's "前期/"), each
// given folder first: what a step that replaces or removes a whole folder
// must hold. A program's own step folders (".qhz…") and links are not
// followed: they are the step's own or another place's.
std::vector<std::string> WithDataFoldersWithin(const std::vector<std::string>& folders);

// What a take or a store of shared data holds for its whole step, on every
// road that takes or stores (the data selection's and the wizard's): the
// data here and its children, and the share area's data and its children,
// with every data folder within them. The take reads the area and marks it,
// the store reads the data here and replaces the area's.
std::vector<std::string> ShareStepFolders(const TDataSentakuRec& entry, const std::string& local);

// What the status box says of a folder whose data another program holds:
// its information file's state (the holder's mark), "in use" whatever the
// file says, since the lock is what proves the holder.
TDataSentakuNotice HeldDataNotice(const TDataSentakuFacts& facts, const std::string& folder);

// The hold of a step of the selection screen over its folders; where
// another program holds one, the status box names that folder and its
// holder and nothing is held (nullopt). In the server modes an empty hold.
std::optional<TDataStepHold> HoldStepData(TDataSentakuContext& context, const std::vector<std::string>& folders);
// The same for a window without the selection screen's context: the
// refusal shown through show.
std::optional<TDataStepHold> HoldStepData(const std::function<void(const TDataSentakuNotice&)>& show,
                                          const TDataSentakuFacts& facts, const std::vector<std::string>& folders);
