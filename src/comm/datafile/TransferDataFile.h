#pragma once
// The settings and facts the transfers read from and write into a data set's
// own data file ("qhacc.fdb" of the data path), through a connection of this
// object's own that lives for one operation, with one unit of work: what an
// operation changes is committed when the whole of it went through and
// rolled back otherwise. The company database of the data module is not
// touched.
//
// A connection that cannot be made is reported once ("Bunsan DatConnected")
// and ends the operation with its failure answer; other database errors are
// reported once with the operation's location text.

#include "platform/DateTime.h"
#include "platform/db/Database.h"
#include "platform/db/WorkUnits.h"

#include <functional>
#include <optional>
#include <string>

// How a data file is reached: the database server ("" or this computer's
// engine in stand-alone mode) and the program's database login.
struct TDataFileLogin final {
    std::string Host;
    std::string User;
    std::string Password;
};

class TTransferDataFile final {
public:
    TTransferDataFile(TDataFileLogin login, std::string dataPath);

    // ACCREG 基本設定 / 合算データ区分 and 合算データ数 (empty when absent).
    std::string MergedKindText;
    std::string MergedCountText;
    // ACCVERSION row 1, read by ReadVersionOrClearCloudLine(flag not 0).
    int VersionMajor = 0;
    int VersionMinor1 = 0;
    int VersionMinor2 = 0;

    // Reads the two merged-data texts; false only when the data file could
    // not be opened.
    bool ReadMergedDataSettings();
    // Writes the two texts held back into the file.
    bool WriteMergedDataSettings();
    // Whether the file holds a journal line with an approving operator;
    // false also when the file cannot be opened or read (reported).
    bool HasApprovedJournals();
    // flag not 0: reads the file's version. flag 0: clears the cloud-share
    // area number (data later than 11.0.0 only). False on a database error.
    bool ReadVersionOrClearCloudLine(int flag);
    // Stamps the cloud-share time (data later than 11.0.0 only).
    bool WriteCloudTime(TDateTime stamp);
    // The unsent mark (ACCREG 通信設定 / クラウド未送信 "1"): the data holds
    // work its cloud-share area may not have, because a send of it began
    // and did not complete. A receive asks before it replaces marked data.
    // Stamps the cloud time and sets or clears the mark in one transaction,
    // so a stamp never stands without the mark that belongs to it.
    bool WriteCloudState(TDateTime stamp, bool unsent);
    bool WriteUnsentMark(bool unsent);
    // False when the file could not be read (after its message).
    bool ReadUnsentMark(bool& marked);

private:
    // Connects and opens the operation's unit; false after the message.
    bool Connect();
    // Ends the unit (rolled back unless committed) and the connection.
    void Disconnect() noexcept;
    db::Transaction& Tx() { return unit_->Tx(); }
    // Version of ACCVERSION row 1 as three numbers.
    void ReadVersion(int& major, int& minor1, int& minor2);
    void SetCloudTime(TDateTime stamp);
    void SetUnsentMark(bool unsent);
    // Runs body with the file's version in one transaction, committed when
    // it returns; a failure is reported with location and rolled back.
    bool ChangeByVersion(const char* location, const std::function<void(int major, int minor1, int minor2)>& body);

    TDataFileLogin login_;
    std::string dataPath_;
    db::Database database_;
    std::optional<db::WriteUnit> unit_;
};

// Whether a data version is later than 11.0.0: only such data has the
// cloud-share columns.
bool LaterThan1100(int major, int minor1, int minor2);
