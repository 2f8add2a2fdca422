#pragma once
// Carrying a data set between a local folder and a shared-server area, with
// the take-out mark that tells every computer who has the data out.
//
// It works through the data information it is given: the states and marks
// of both folders' information files, and its record for the share's state.

#include <string>

class TDataInfomation;

class TDataShareTransfer final {
public:
    explicit TDataShareTransfer(TDataInfomation& info) : info_(info) {}

    // 1 done, 0 failed or nothing to do, -1 refused: the share is damaged or
    // already taken out (a store: taken out by another operator, or being
    // written by another store; the share's record then names the holder).
    // A store or take whose copy fails shows why and leaves the target's
    // files as they were; a failed take marks nothing taken out. Otherwise
    // silent 1 shows nothing; without it GetShareFiles
    // raises std::runtime_error with the message for a damaged or
    // unreachable share.
    int PutShareFiles(const std::string& shareFolder, const std::string& localFolder, int silent);
    int GetShareFiles(const std::string& shareFolder, const std::string& localFolder, int silent);

private:
    bool CopyDataFiles(const std::string& from, const std::string& to);
    // The data set's files copied whole or not at all; a failure is shown,
    // led by its cause where the system named one for what it writes.
    bool CopyDataSetWhole(const std::string& from, const std::string& to);

    TDataInfomation& info_;
};
