#pragma once
// The per-data information of a data folder and the questions asked before
// a data set is opened, as one object the program keeps.
//
// Its parts, each a class of its own: the folder's information file
// (DataInfoFile.h, with the file's sections and state values), the database
// side (DataInfoDatabase.h), the carrying to and from a shared-server area
// (DataShareTransfer.h) and the checks before opening (DataUseChecks.h).
// This object holds what they share: the connection mode, the record the
// writes take their values from and the edition list for version labels.
//
// Connection modes. ConnectionMode is the mode the object works in; every
// user copies the program's mode into it before use. In modes 1 and 2
// (client/server, server-based) the client has no information file: the
// state comes from the system database's data list and the server's
// attachments, and every write of the file is skipped. Modes 0 and above 2
// use the file.
//
// Databases are reached through the data module (DM): its company
// connection opens the folder's database, and closing it with the
// information refresh writes the whole file on the way.

#include "foundation/companydata/DataInfoFile.h"
#include "foundation/data/DataInfomationRec.h"
#include "foundation/program/IniSections.h"
#include "foundation/program/SeihinVersionList.h"

#include <cstdint>
#include <string>

class TDataInfomation final {
public:
    // Builds the edition list (unsorted) for the version labels.
    TDataInfomation();

    std::uint8_t ConnectionMode = 0;
    TDataInfomationRec DataInfoRec;  // the record the writes take their values from
    TSeihinVersionList SeihinList;

    // The summary from the company database (TDataInfoDatabase).
    bool GetDataInfoRec(TDataInfomationRec& rec);
    bool GetDataInfoRecOfFolder(const std::string& folder, TDataInfomationRec& rec);

    // The folder's state and summary. Mode 0 reads the information file,
    // first creating it through the data module when only the database
    // exists (not on a network drive); false when neither file exists.
    // Modes 1 and 2: the server's state (TDataInfoDatabase::ReadServerState).
    // An empty folder gives the cleared record.
    bool ReadIniFile(const std::string& host, const std::string& folder, TDataInfomationRec& rec);
    // ReadIniFile on the run-time host.
    bool ReadDataIni(const std::string& folder, TDataInfomationRec& rec);

    // One state of the information file (TDataInfoFile); skipped (true) in
    // the server modes and for an empty folder.
    bool SetDataStatus(const std::string& folder, std::uint8_t status);
    bool SetShareStatus(const std::string& folder, std::uint8_t status);
    // Reads the folder's take-out mark and writes status (1 or 2) only when
    // the mark differs; true when it wrote.
    bool SetShareStatusIfChanged(const std::string& folder, std::uint8_t status);

    // Copies rec into DataInfoRec and rewrites "DATASTS", "DATAINFO" or both
    // (section empty), in one save of the file.
    void WriteDataInfo(const std::string& folder, const std::string& section, const TDataInfomationRec& rec);
    // Writes one value (its text) or deletes one key.
    void WriteDataIniValue(const std::string& folder, const std::string& section, bool deleteKey, const IniValue& value,
                           const std::string& key);
    // "DATASTS": the cleared state (free, no holder, not taken out).
    // "DATAINFO": a fresh summary from the folder's database. Empty: the
    // whole file through the data module's open and close (not on a network
    // drive).
    void RefreshDataInfo(const std::string& folder, const std::string& section);

    // The summary written into the data (TDataInfoDatabase).
    void UpdateDataInfomation(const std::string& host, const std::string& folder, const TDataInfomationRec& rec);

    // The shared-server area (TDataShareTransfer).
    int PutShareFiles(const std::string& shareFolder, const std::string& localFolder, int silent);
    int GetShareFiles(const std::string& shareFolder, const std::string& localFolder, int silent);

    // The checks before opening (TDataUseChecks).
    bool IsDataSiyouKengen(const std::string& folder);
    bool IsDataPasswordAuth(const std::string& folder);

    // The edition name of the version, or "major.minor" when none matches.
    std::string GetDataVersionLabel(std::int32_t major, std::int32_t minor) const;
};
