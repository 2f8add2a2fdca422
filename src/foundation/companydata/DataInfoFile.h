#pragma once
// The information file of a data folder.
//
// Beside the company database "qhacc.fdb" of every data folder lies its
// information file, the database file name with the extension ".ini". Its
// section "DATASTS" holds the folder's state (free, in use, locked, being
// saved ...), who holds it, the shared-area take-out mark and the two lock
// switches; "DATAINFO" holds a summary of the data so that lists of data
// sets need not open every database.
//
// In connection modes 1 and 2 (client/server, server-based) the client has
// no information file: every write is skipped there, and for an empty
// folder. Modes 0 and above 2 use the file.

#include "foundation/data/DataInfomationRec.h"
#include "foundation/program/IniSections.h"
#include "platform/IniFile.h"

#include <cstdint>
#include <string>

// Display text of a folder state for the lists of data sets.
std::string DataStatusText(std::uint8_t status);

// The information file (DataIniFileName) and the database file
// (DataDbFileName) of a data folder; a folder on a mapped drive letter is
// resolved to the share's folder.
std::string DataInfoFileOfFolder(const std::string& folder);
std::string DataDbFileOfFolder(const std::string& folder);

// Whether the folder lies on a share: on a mapped network drive (its
// universal name is not the folder itself), on a network file system
// mounted under an ordinary path (NFS, SMB/CIFS, sshfs, ...), or where
// neither can be read. A database there is never opened to create a missing
// file, as opening a database on a share from several computers risks its
// damage; and nothing there is taken for this computer's own.
bool IsOnNetworkDrive(const std::string& folder);

inline constexpr const char* DataStsSection = "DATASTS";
inline constexpr const char* DataInfoSection = "DATAINFO";

// The "DATASTS" fields of an information file into rec (the others stay
// as they are); a missing key reads as free.
void ReadDataStsSection(const IniFile& ini, TDataInfomationRec& rec);

// DataStatus values beyond those every reader knows.
inline constexpr std::uint8_t DataStatusSaving = 4;
inline constexpr std::uint8_t DataStatusRestoring = 5;
inline constexpr std::uint8_t DataStatusCopying = 6;
inline constexpr std::uint8_t DataStatusPasting = 7;
inline constexpr std::uint8_t DataStatusDeleting = 8;
inline constexpr std::uint8_t DataStatusCreating = 9;

// SHARE_STATUS values.
inline constexpr std::uint8_t ShareStatusFree = 1;
inline constexpr std::uint8_t ShareStatusTakenOut = 2;

class TDataInfoFile final {
public:
    explicit TDataInfoFile(std::uint8_t connectionMode) : mode_(connectionMode) {}

    // Whether the mode has a file for the folder.
    bool UsesFile(const std::string& folder) const;

    // Both sections into rec; a missing key reads as its default, a summary
    // without its own list name takes the company name.
    void Read(const std::string& folder, TDataInfomationRec& rec) const;
    // Rewrites "DATASTS", "DATAINFO" or both (section empty) from rec, in
    // one save of the file.
    void Write(const std::string& folder, const std::string& section, const TDataInfomationRec& rec) const;
    // Writes one value (its text) or deletes one key.
    void WriteValue(const std::string& folder, const std::string& section, bool deleteKey, const IniValue& value,
                    const std::string& key) const;

    // Writes one state; a state other than 1 stamps the logged-on operator
    // as holder (the data's state with this computer's name as well), 1
    // deletes the holder's keys. False when the file could not
    // be written (its folder is gone); true when the mode has no file.
    bool SetDataStatus(const std::string& folder, std::uint8_t status) const;
    bool SetShareStatus(const std::string& folder, std::uint8_t status) const;

private:
    // The keys of one state and its holder; Computer may be null.
    struct TStateKeys {
        const char* Status;
        const char* Code;
        const char* Name;
        const char* Computer;
    };
    bool WriteState(const std::string& folder, const TStateKeys& keys, std::uint8_t status) const;

    std::uint8_t mode_;
};
