#pragma once
// The description dictionary (TEKDIC under the classifications TEKDICTI) and
// the business-partner dictionary (TORDIC under TORDICTI) of a company
// database, written to and read from a setting file of the kind
// "摘要・取引先辞書設定".
//
// Reading renames the database's classifications of a facility in order by
// the file's classifications (it never adds any) and replaces the entries;
// entries under a classification the database lacks are dropped. Account
// codes travel as the codes the user sees (internal codes in files of
// version "1.0") and are matched against the accounts of the entry's facility.
//
// Export and import start the loader's transaction when it is not active and
// end it themselves; an error then rolls an import back (an export only
// reads), so a failed import leaves the dictionaries as they were. A
// transaction the caller started is left to the caller.

#include "comm/settingfiles/AccountCodeCache.h"
#include "comm/settingfiles/BaseLoader.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class TJisyoLoader final : public TBaseLoader {
public:
    TJisyoLoader(db::Database& database, db::Transaction& transaction);

    std::string FacilityCode;
    // 0 both dictionaries, 1 descriptions only, 2 business partners only.
    std::uint8_t DictionaryMode = 0;
    // 1 every facility, 0 only FacilityCode.
    std::uint8_t AllFacilities = 1;
    // "classification of the file-facility" -> CREC here.
    std::map<std::string, int> CrecMap;

    void ResetLoader();
    void SetFileVersion(const std::string& version);
    // False only for an empty path. Throws db::FbError or TSettingFileError.
    bool ExportDictionaries(const std::string& path);
    // False, with the database untouched, for an empty path, a file without
    // lines, of another kind or major version, or without a record to take.
    // Throws db::FbError or TSettingFileError (a missing file, a record with
    // too few fields).
    bool ImportDictionaries(const std::string& path);
    int RecordCount() const override;

private:
    struct TDictionaryTables;
    void ExportDictionary(const TDictionaryTables& tables);
    void ImportDictionary(const TDictionaryTables& tables);
    void ClearEntriesAndRenumber(const TDictionaryTables& tables);
    std::string LineFacility(const std::string& fileFacility) const;
    void Initialise();

    // Record codes by record kind (classification and entry of descriptions,
    // then of business partners) and file version ("1.0", "1.1", other).
    std::array<std::array<const char*, 3>, 4> codes_{
        {{"200", "200", "200"}, {"201", "202", "202"}, {"300", "300", "300"}, {"301", "302", "303"}}};
    int versionIndex_ = 2;
    TAccountCodeCache codeCache_;
};
