#pragma once
// The base of the setting files the system writes and reads as text: a block
// of "//" comment lines naming the file's kind and version and describing
// the data it came from, then comma-separated records (SettingFileText.h).
//
// A loader works on one company database and one transaction its caller
// hands in; SetDatabase and SetTransaction bind it to others (the cash-book
// import moves dictionaries into a received database). The header describes
// the data by the name and kind the caller sets.

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TBaseLoader {
public:
    TBaseLoader(db::Database& database, db::Transaction& transaction);
    virtual ~TBaseLoader() = default;
    TBaseLoader(const TBaseLoader&) = delete;
    TBaseLoader& operator=(const TBaseLoader&) = delete;

    std::string FileKind;
    std::string FileVersion;
    // 1: a file of another major version is refused.
    std::uint8_t VersionCheck = 1;
    // The file's lines (UTF-8).
    std::vector<std::string> Lines;
    // The data the header describes: its name (SHOUGOU) and kind (DATATYPE).
    std::string DataName;
    std::int32_t DataType = 0;

    void SetDatabase(db::Database& database) { database_ = &database; }
    void SetTransaction(db::Transaction& transaction) { transaction_ = &transaction; }

    // Double quotes would end a quoted field early, so they travel as two
    // apostrophes; strip 1 first removes TAB, CR and LF, which would break
    // the line. The way back turns every "''" into a double quote, also one
    // the text held as two apostrophes: the files of other installations are
    // written so, and read so.
    static std::string EscapeText(std::string_view text, int strip);
    static std::string UnescapeText(std::string_view text, int strip);

    // Appends the comment header: kind and version (when set), the open
    // data's name and kind, the data version and today's date.
    void WriteFileHeader();
    // Whether Lines carry this loader's kind line and, when VersionCheck is
    // 1 and the file names a version, the same major version.
    bool CheckFileHeader() const;
    // How many records a reader would take.
    virtual int RecordCount() const { return 0; }

protected:
    db::Database& Database() const { return *database_; }
    db::Transaction& Transaction() const { return *transaction_; }

private:
    db::Database* database_;
    db::Transaction* transaction_;
};

// The major number of a version "m.n": m read as an integer (0 when it is
// not one); 0 for a version of any other number of parts.
int MajorVersion(std::string_view version);
