#pragma once
// A data file set aside while a step replaces it (a restore over it, a
// received database put in its place), put back when the step fails, and
// found again when the step never ended.
//
//   before the step  a journal in the work folder ("qhzaside-XXXXXX.journal":
//                    the data file, the kept file, the step's name) goes
//                    on the disk, locked while the step runs; then the data
//                    file is set aside as the kept file, either as a copy
//                    (written beside the kept name and renamed onto it, so
//                    that the kept name only ever holds a whole copy, with
//                    the data file's mode) or moved there by a rename;
//   on success       the journal goes first, then the kept file;
//   on failure       the kept file is renamed back over whatever the step
//                    left at the data file's name, then the journal goes;
//   never ended      (a kill, a power cut) the next start of the program, or
//                    the next open of that data, finds the journal that no
//                    live step holds (RecoverSetAsideData): its kept file
//                    goes back over the data file and the user is told;
//                    where there is no kept file the step had set nothing
//                    aside yet and the data file is as it was.
//
// So the data file is always either as it was before the step or as the
// finished step left it. A step that sets a data file aside first puts back
// what an earlier, interrupted step left of the same file: the kept file is
// the only good copy then, and must not be written over.
//
// The files are this computer's (stand-alone mode): the server's data is
// set aside by the server's own file operations.

#include "platform/UniqueFd.h"

#include <string>

class TDataFileSetAside final {
public:
    enum class TBy { Copy, Move };

    // Sets dataFile aside as keptFile (see above); stepName names the step
    // to the user should it never end. Throws (std::exception, naming the
    // file and the reason) when the journal or the kept file cannot be
    // written, or an interrupted step's data cannot be put back first; the
    // data file is then untouched.
    TDataFileSetAside(const std::string& journalFolder, std::string dataFile, std::string keptFile,
                      const std::string& stepName, TBy by);
    // A step that ended without Done or PutBack failed: its data goes back.
    ~TDataFileSetAside();
    TDataFileSetAside(const TDataFileSetAside&) = delete;
    TDataFileSetAside& operator=(const TDataFileSetAside&) = delete;

    // The step succeeded: the journal and the kept file go.
    void Done() noexcept;
    // The step failed: the kept file goes back over the data file. False
    // when it cannot: the user is told where the data is, and the kept file
    // and its journal stay for the next start to put back.
    bool PutBack() noexcept;

    const std::string& KeptFile() const { return keptFile_; }

private:
    void DropJournal() noexcept;

    std::string journal_;
    std::string dataFile_;
    std::string keptFile_;
    std::string step_;
    platform::UniqueFd lock_;
    bool finished_ = false;
};

// Puts back what steps that never ended left set aside (see above), each
// told to the user ("…中断されていたため、…元に戻しました。" with the data
// file). With dataFile, only that data file's. False when one cannot be put
// back: its kept file and journal stay, and the message names the kept file.
bool RecoverSetAsideData(const std::string& journalFolder, const std::string& dataFile = {});
