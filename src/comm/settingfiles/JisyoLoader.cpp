/*
 * Writes the description and business-partner dictionaries of a company database as setting-file
 * records and reads them back. An export runs ExportDictionary once for each chosen dictionary
 * inside one joined transaction: first one record per classification, then one record per entry
 * joined to its classification, with the entry code picked by the file version. An import first
 * checks the header and counts the records, then handles each dictionary in turn. For each one it
 * deletes the entries and renumbers the classifications' SORTCODE per facility. It then walks the
 * lines, renaming the n-th classification of a facility after the n-th classification record and
 * mapping the file's CREC to the database's in CrecMap. Last, it inserts each entry whose
 * classification it matched, with account codes converted through codeCache_.
 */
#include "comm/settingfiles/JisyoLoader.h"

#include "comm/settingfiles/SettingFileError.h"
#include "comm/settingfiles/SettingFileText.h"
#include "foundation/text/StringUtils.h"
#include "platform/DateTime.h"
#include "platform/NumberText.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The values index the first dimension of codes_, so their order must match the rows of codes_ in
// the header.
enum RecordKind { DescriptionClass, DescriptionEntry, PartnerClass, PartnerEntry };

// A quoted field. A quote inside is doubled, as the field reader takes it
// back: a value written as it stands (the kana) may hold one.
std::string Quoted(std::string_view text)
{
    std::string field = "\"";
    for (const char c : text)
        field += c == '"' ? std::string_view("\"\"") : std::string_view(&c, 1);
    // Every field ends with a comma, so a record line ends with one too, which SplitRecordFields
    // reads as an empty last field; for example Quoted("a\"b") gives "a""b" in quotes followed by
    // a comma.
    return field + "\",";
}

std::string Number(std::int32_t value)
{
    // For example Number(-3) gives "-3,".
    return std::to_string(value) + ",";
}

std::string BlankWhenEmpty(std::string text)
{
    // An empty facility is written, and keyed by LineFacility, as one space, so export and import
    // produce the same SCODE value for it.
    return text.empty() ? " " : text;
}

std::optional<std::string> NullWhenEmpty(const std::string& text)
{
    // An empty account code reaches the database as SQL NULL rather than as an empty string.
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// The fields of a record line; asking for one the line does not have is
// an error of the file, not a silent empty value.
class TRecordFields {
public:
    TRecordFields(std::string_view line, int lineNumber) : fields_(SplitRecordFields(line)), lineNumber_(lineNumber) {}
    bool Empty() const { return fields_.empty(); }
    const std::string& operator[](std::size_t index) const
    {
        // The line number passed in counts comment lines too (lineIndex + 1), so it is the file's
        // own line; for example a record with 6 fields asked for fields[6] throws.
        if (index >= fields_.size())
            throw TSettingFileError("辞書ファイルの" + std::to_string(lineNumber_) +
                                    "行目は項目が足りません。辞書は読み込まれていません。");
        return fields_[index];
    }

private:
    std::vector<std::string> fields_;
    int lineNumber_;
};

}  // namespace

// Pairs a dictionary's record kinds with its two tables; partners selects the TORDIC-only columns
// (TEKTEXT, MCODE) and drops HAIBUN.
struct TJisyoLoader::TDictionaryTables {
    RecordKind classKind;
    RecordKind entryKind;
    const char* classTable;
    const char* entryTable;
    bool partners;
};

namespace {

// The left joins keep an entry whose account is empty or unknown; its KAR_UC_KCODE or KAS_UC_KCODE
// is then NULL and is written as an empty field.
const char* const AccountColumns =
    "T.KAR_KCODE,T.KAR_HCODE,T.KAR_BCODE,T.KAR_TAXCODE,K1.USERCODE AS KAR_UC_KCODE,\n"
    "T.KAS_KCODE,T.KAS_HCODE,T.KAS_BCODE,T.KAS_TAXCODE,K2.USERCODE AS KAS_UC_KCODE,\n";
const char* const AccountJoins =
    "LEFT  JOIN KAMOKUMST K1 ON (T.KAR_KCODE=K1.KCODE)\n"
    "LEFT  JOIN KAMOKUMST K2 ON (T.KAS_KCODE=K2.KCODE)\n";

// The parameter names here must match those ImportDictionary sets: TEKDIC takes FNUM and HAIBUN,
// while TORDIC takes MCODE and TEKTEXT instead.
const char* const DescriptionInsert =
    "INSERT INTO TEKDIC(TEKCODE,CREC,KANA,FNUM,TEXT,SCODE,\"ROW\",COL,"
    "KAR_KCODE,KAR_HCODE,KAR_BCODE,KAR_TAXCODE,KAS_KCODE,KAS_HCODE,KAS_BCODE,KAS_TAXCODE,"
    "WAITFLG,TAXOLD,TAXNUM,MOVEMENT,HAIBUN,RTIME)\n"
    "VALUES(:TEKCODE,:CREC,:KANA,:FNUM,:TEXT,:SCODE,:ROW,:COL,"
    ":KAR_KCODE,:KAR_HCODE,:KAR_BCODE,:KAR_TAXCODE,:KAS_KCODE,:KAS_HCODE,:KAS_BCODE,:KAS_TAXCODE,"
    ":WAITFLG,:TAXOLD,:TAXNUM,:MOVEMENT,:HAIBUN,:RTIME)";
const char* const PartnerInsert =
    "INSERT INTO TORDIC(TEKCODE,CREC,KANA,MCODE,TEXT,TEKTEXT,SCODE,\"ROW\",COL,"
    "KAR_KCODE,KAR_HCODE,KAR_BCODE,KAR_TAXCODE,KAS_KCODE,KAS_HCODE,KAS_BCODE,KAS_TAXCODE,"
    "WAITFLG,TAXOLD,TAXNUM,MOVEMENT,RTIME)\n"
    "VALUES(:TEKCODE,:CREC,:KANA,:MCODE,:TEXT,:TEKTEXT,:SCODE,:ROW,:COL,"
    ":KAR_KCODE,:KAR_HCODE,:KAR_BCODE,:KAR_TAXCODE,:KAS_KCODE,:KAS_HCODE,:KAS_BCODE,:KAS_TAXCODE,"
    ":WAITFLG,:TAXOLD,:TAXNUM,:MOVEMENT,:RTIME)";

}  // namespace

TJisyoLoader::TJisyoLoader(db::Database& database, db::Transaction& transaction) : TBaseLoader(database, transaction)
{
    Initialise();
}

void TJisyoLoader::Initialise()
{
    FileKind = "摘要・取引先辞書設定";
    VersionCheck = 1;
    // Going through SetFileVersion keeps versionIndex_ in step with FileVersion, because
    // FileVersion itself is a public field.
    SetFileVersion("1.2");
    ResetLoader();
}

void TJisyoLoader::ResetLoader()
{
    Lines.clear();
    CrecMap.clear();
    codeCache_.Reset();
}

void TJisyoLoader::SetFileVersion(const std::string& version)
{
    FileVersion = version;
    // Picks the column of codes_: "1.0" gives 0, "1.1" gives 1, and anything else, "1.2" included,
    // gives 2.
    versionIndex_ = version == "1.0" ? 0 : version == "1.1" ? 1 : 2;
}

bool TJisyoLoader::ExportDictionaries(const std::string& path)
{
    // Clearing Lines first makes the header the first thing written.
    ResetLoader();
    if (TrimZen(path).empty())
        return false;
    {
        db::JoinedTransaction transaction(Transaction());
        WriteFileHeader();
        if (DictionaryMode == 0 || DictionaryMode == 1)
            ExportDictionary({DescriptionClass, DescriptionEntry, "TEKDICTI", "TEKDIC", false});
        if (DictionaryMode == 0 || DictionaryMode == 2)
            ExportDictionary({PartnerClass, PartnerEntry, "TORDICTI", "TORDIC", true});
        transaction.Commit();
    }
    // The file is written only after both dictionaries were read and committed, so an exception
    // from either leaves any existing file as it was.
    WriteSettingFileLines(path, Lines);
    return true;
}

void TJisyoLoader::ExportDictionary(const TDictionaryTables& tables)
{
    const std::string facilityCondition = AllFacilities == 0 ? "WHERE SCODE=:SCODE\n" : "";
    db::Query classes(Database(), Transaction(),
                      std::string("SELECT CREC,SCODE,SORTCODE,TEXT,MOVEMENT FROM ") + tables.classTable + "\n" +
                          facilityCondition + "ORDER BY SCODE,SORTCODE");
    if (AllFacilities == 0)
        classes.ParamByName("SCODE").SetString(FacilityCode);
    std::string previousFacility;
    int running = 0;
    for (classes.Open(); !classes.Eof(); classes.Next()) {
        const std::string facility = classes.FieldByName("SCODE").AsString();
        // Position of the classification within its facility, restarting at 1 when SCODE changes;
        // for example facilities A, A, B give 1, 2, 1.
        running = (running == 0 || facility != previousFacility) ? 1 : running + 1;
        previousFacility = facility;
        // A classification record always carries "200" or "300", since codes_ has the same code in
        // every version column for these rows.
        Lines.push_back(Quoted(codes_[tables.classKind][versionIndex_]) +
                        Number(classes.FieldByName("CREC").OptionalInteger().value_or(0)) +
                        Quoted(BlankWhenEmpty(facility)) + Number(running) +
                        Quoted(EscapeText(classes.FieldByName("TEXT").AsString(), 1)) +
                        Number(classes.FieldByName("MOVEMENT").OptionalInteger().value_or(0)));
    }
    classes.Close();

    const std::string entryCode = codes_[tables.entryKind][versionIndex_];
    // Only version "1.0" uses the codes 201 and 301; its files carry the internal KCODE, while
    // later versions carry the USERCODE the user sees.
    const bool internalCodes = entryCode == "201" || entryCode == "301";
    // The inner join leaves out entries without a classification, and the ordering matches the
    // classification query, so the entries follow their classifications.
    db::Query entries(Database(), Transaction(),
                      std::string("SELECT T.CREC,T.KANA,T.TEXT,") + (tables.partners ? "T.TEKTEXT," : "") +
                          "T.SCODE,\n" + AccountColumns + "T.WAITFLG,T.TAXOLD,T.TAXNUM,T.MOVEMENT," +
                          (tables.partners ? "0 AS HAIBUN" : "T.HAIBUN") + ",T.RTIME FROM " + tables.entryTable +
                          " T\n" + "INNER JOIN " + tables.classTable + " H ON (H.CREC=T.CREC)\n" + AccountJoins +
                          (AllFacilities == 0 ? "WHERE H.SCODE=:SCODE\n" : "") + "ORDER BY H.SCODE,H.SORTCODE,T.KANA");
    if (AllFacilities == 0)
        entries.ParamByName("SCODE").SetString(FacilityCode);
    // NULL columns become "" or 0 rather than failing.
    const auto text = [&](const char* name) { return entries.FieldByName(name).OptionalString().value_or(""); };
    const auto number = [&](const char* name) {
        return Number(entries.FieldByName(name).OptionalInteger().value_or(0));
    };
    for (entries.Open(); !entries.Eof(); entries.Next()) {
        const std::optional<TDateTime> registered = entries.FieldByName("RTIME").OptionalDateTime();
        // Entry fields: 0 code, 1 CREC, 2 facility, 3 kana, 4 text, 5 partner text, 6–9 debit
        // account, sub, department and tax, 10–13 the same for credit, then WAITFLG, TAXOLD,
        // TAXNUM, MOVEMENT, HAIBUN and the registration time at 19, the same indexes
        // ImportDictionary reads.
        Lines.push_back(
            Quoted(entryCode) + number("CREC") + Quoted(BlankWhenEmpty(text("SCODE"))) + Quoted(text("KANA")) +
            Quoted(EscapeText(text("TEXT"), 1)) + Quoted(tables.partners ? EscapeText(text("TEKTEXT"), 1) : "") +
            Quoted(text(internalCodes ? "KAR_KCODE" : "KAR_UC_KCODE")) + Quoted(text("KAR_HCODE")) +
            Quoted(text("KAR_BCODE")) + Quoted(text("KAR_TAXCODE")) +
            Quoted(text(internalCodes ? "KAS_KCODE" : "KAS_UC_KCODE")) + Quoted(text("KAS_HCODE")) +
            Quoted(text("KAS_BCODE")) + Quoted(text("KAS_TAXCODE")) + number("WAITFLG") + number("TAXOLD") +
            number("TAXNUM") + number("MOVEMENT") + number("HAIBUN") +
            Quoted(DictionaryMode == 0 && registered ? FormatDateTime("yyyy/mm/dd hh:nn:ss", *registered) : ""));
    }
}

// Counts by the loader's own FileVersion, not the version the file names: with the default "1.2",
// partner entries count only as "303", so "302" lines count only after SetFileVersion("1.1"),
// though the classification records "200" and "300" count in any version.
int TJisyoLoader::RecordCount() const
{
    // Any exception while splitting yields 0, which ImportDictionaries treats as a file with
    // nothing to take.
    try {
        std::vector<std::string> counted;
        const bool v10 = FileVersion == "1.0";
        if (DictionaryMode == 0 || DictionaryMode == 1) {
            counted.push_back("200");
            counted.push_back(v10 ? "201" : "202");
        }
        if (DictionaryMode == 0 || DictionaryMode == 2) {
            counted.push_back("300");
            counted.push_back(v10 ? "301" : FileVersion == "1.1" ? "302" : "303");
        }
        int count = 0;
        for (const std::string& line : Lines) {
            if (IsCommentLine(line))
                continue;
            const std::vector<std::string> fields = SplitRecordFields(line);
            if (fields.empty() || TrimZen(fields[0]).empty())
                continue;
            for (const std::string& code : counted)
                if (fields[0] == code) {
                    ++count;
                    break;
                }
        }
        return count;
    } catch (...) {
        return 0;
    }
}

bool TJisyoLoader::ImportDictionaries(const std::string& path)
{
    ResetLoader();
    if (TrimZen(path).empty())
        return false;
    Lines = ReadSettingFileLines(path);
    // The header and count are checked before the transaction starts, so a refused file never
    // reaches the delete in ClearEntriesAndRenumber.
    if (Lines.empty() || !CheckFileHeader() || RecordCount() == 0)
        return false;
    db::JoinedTransaction transaction(Transaction());
    if (DictionaryMode == 0 || DictionaryMode == 1)
        ImportDictionary({DescriptionClass, DescriptionEntry, "TEKDICTI", "TEKDIC", false});
    if (DictionaryMode == 0 || DictionaryMode == 2)
        ImportDictionary({PartnerClass, PartnerEntry, "TORDICTI", "TORDIC", true});
    transaction.Commit();
    return true;
}

std::string TJisyoLoader::LineFacility(const std::string& fileFacility) const
{
    // For example, with AllFacilities 0 every line goes to FacilityCode whatever facility it
    // names, and an empty FacilityCode becomes " ".
    return BlankWhenEmpty(AllFacilities == 1 ? fileFacility : FacilityCode);
}

// Deletes the entries in scope. With every facility it also blanks all classification texts, so a
// classification the file does not rename is left empty. It then numbers SORTCODE 1, 2, … per
// facility in the existing order, so ImportDictionary can find the n-th classification by (SCODE,
// SORTCODE).
void TJisyoLoader::ClearEntriesAndRenumber(const TDictionaryTables& tables)
{
    const std::string facilityCondition = AllFacilities == 0 ? "WHERE SCODE=:SCODE\n" : "";
    db::Query clear(Database(), Transaction(),
                    std::string("DELETE FROM ") + tables.entryTable + "\n" + facilityCondition);
    if (AllFacilities == 0)
        clear.ParamByName("SCODE").SetString(FacilityCode);
    clear.ExecSQL();
    if (AllFacilities == 1) {
        db::Query blank(Database(), Transaction(), std::string("UPDATE ") + tables.classTable + " SET TEXT=''");
        blank.ExecSQL();
    }

    db::Query classes(Database(), Transaction(),
                      std::string("SELECT CREC,SCODE FROM ") + tables.classTable + "\n" + facilityCondition +
                          "ORDER BY SCODE,SORTCODE");
    if (AllFacilities == 0)
        classes.ParamByName("SCODE").SetString(FacilityCode);
    // The rows are collected and the query closed before updating, so the SORTCODE updates never
    // run against an open cursor ordered by SORTCODE.
    std::vector<std::pair<int, std::string>> rows;
    for (classes.Open(); !classes.Eof(); classes.Next())
        rows.emplace_back(classes.FieldByName("CREC").AsInteger(), classes.FieldByName("SCODE").AsString());
    classes.Close();
    db::Query number(Database(), Transaction(),
                     std::string("UPDATE ") + tables.classTable + " SET SORTCODE=:SORTCODE\nWHERE CREC=:CREC");
    int sortCode = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // For example SCODE A, A, B gives 1, 2, 1, the same numbering the counter in
        // ImportDictionary follows.
        sortCode = (i == 0 || rows[i].second != rows[i - 1].second) ? 1 : sortCode + 1;
        number.ParamByName("SORTCODE").SetInteger(sortCode);
        number.ParamByName("CREC").SetInteger(rows[i].first);
        number.ExecSQL();
    }
}

void TJisyoLoader::ImportDictionary(const TDictionaryTables& tables)
{
    ClearEntriesAndRenumber(tables);
    CrecMap.clear();

    // Column 0 is safe for every version, since classification codes do not differ by version.
    const std::string classCode = codes_[tables.classKind][0];
    // Entry codes of every version are taken whatever FileVersion says, so RecordCount and this
    // loop can disagree about which lines count.
    const std::vector<std::string> entryCodes =
        tables.partners ? std::vector<std::string>{"301", "302", "303"} : std::vector<std::string>{"201", "202"};
    db::Query rename(
        Database(), Transaction(),
        std::string("UPDATE ") + tables.classTable + " SET TEXT=:TEXT\nWHERE SCODE=:SCODE AND SORTCODE=:SORTCODE");
    db::Query findClass(
        Database(), Transaction(),
        std::string("SELECT CREC FROM ") + tables.classTable + "\nWHERE SCODE=:SCODE AND SORTCODE=:SORTCODE");
    db::Query insert(Database(), Transaction(), tables.partners ? PartnerInsert : DescriptionInsert);

    std::string previousFacility;
    bool firstClass = true;
    int counter = 1;
    for (std::size_t lineIndex = 0; lineIndex < Lines.size(); ++lineIndex) {
        const std::string& line = Lines[lineIndex];
        if (IsCommentLine(line))
            continue;
        const TRecordFields fields(line, static_cast<int>(lineIndex) + 1);
        if (fields.Empty())
            continue;
        const std::string& code = fields[0];
        // The n-th classification record of a facility renames the n-th classification of that
        // facility. When the database has fewer, the UPDATE changes nothing, findClass finds no
        // row, and 0 is mapped, so the entries under that classification are skipped.
        if (code == classCode) {
            const std::string facility = LineFacility(fields[2]);
            if (firstClass || facility != previousFacility)
                counter = 1;
            firstClass = false;
            previousFacility = facility;
            rename.ParamByName("TEXT").SetString(UnescapeText(fields[4], 1));
            rename.ParamByName("SCODE").SetString(facility);
            rename.ParamByName("SORTCODE").SetInteger(counter);
            rename.ExecSQL();
            findClass.ParamByName("SCODE").SetString(facility);
            findClass.ParamByName("SORTCODE").SetInteger(counter);
            findClass.Open();
            const int crec = findClass.Eof() ? 0 : findClass.FieldByName("CREC").AsInteger();
            findClass.Close();
            // For example file CREC "12" and facility "01" give the key "12-01"; emplace keeps the
            // first mapping when a key repeats.
            CrecMap.emplace(fields[1] + "-" + facility, crec);
            ++counter;
            continue;
        }
        if (std::find(entryCodes.begin(), entryCodes.end(), code) == entryCodes.end())
            continue;
        const std::string facility = LineFacility(fields[2]);
        // An entry before its classification record, or under a classification mapped to 0, gets
        // crec 0 and is dropped.
        const auto mapped = CrecMap.find(fields[1] + "-" + facility);
        const int crec = mapped == CrecMap.end() ? 0 : mapped->second;
        if (crec < 1)
            continue;
        // The cache is loaded for the entry's facility and for whether the loader's FileVersion,
        // not the file's, is "1.0".
        codeCache_.Load(Database(), Transaction(), facility, FileVersion == "1.0");

        // Only accounts, sub-accounts and departments are converted; the tax codes at 9 and 13 are
        // read as numbers below.
        std::string debit = fields[6], debitSub = fields[7], debitDepartment = fields[8];
        std::string credit = fields[10], creditSub = fields[11], creditDepartment = fields[12];
        codeCache_.ConvertAccountCodes(code, debit, debitSub, debitDepartment);
        codeCache_.ConvertAccountCodes(code, credit, creditSub, creditDepartment);

        // TEKCODE, ROW and COL are always 0 on import.
        insert.ParamByName("TEKCODE").SetInteger(0);
        insert.ParamByName("CREC").SetInteger(crec);
        // The kana is read as it stands, as it was written: only the texts are
        // escaped.
        insert.ParamByName("KANA").SetString(TrimZen(FixLenStrL(fields[3], 5)));
        if (tables.partners)
            insert.ParamByName("MCODE").SetString("0");
        else
            insert.ParamByName("FNUM").SetInteger(0);
        insert.ParamByName("TEXT").SetString(
            TrimZen(FixLenStrL(UnescapeText(fields[4], 1), tables.partners ? 40 : 50)));
        if (tables.partners)
            insert.ParamByName("TEKTEXT").SetString(TrimZen(FixLenStrL(UnescapeText(fields[5], 1), 50)));
        insert.ParamByName("SCODE").SetString(facility);
        insert.ParamByName("ROW").SetInteger(0);
        insert.ParamByName("COL").SetInteger(0);
        insert.ParamByName("KAR_KCODE").SetOptionalString(NullWhenEmpty(debit));
        insert.ParamByName("KAR_HCODE").SetOptionalString(NullWhenEmpty(debitSub));
        insert.ParamByName("KAR_BCODE").SetOptionalString(NullWhenEmpty(debitDepartment));
        // An empty or non-numeric tax code becomes 910, while the other numeric fields fall back
        // to 0.
        insert.ParamByName("KAR_TAXCODE").SetInteger(StrToIntDef(fields[9], 910));
        insert.ParamByName("KAS_KCODE").SetOptionalString(NullWhenEmpty(credit));
        insert.ParamByName("KAS_HCODE").SetOptionalString(NullWhenEmpty(creditSub));
        insert.ParamByName("KAS_BCODE").SetOptionalString(NullWhenEmpty(creditDepartment));
        insert.ParamByName("KAS_TAXCODE").SetInteger(StrToIntDef(fields[13], 910));
        insert.ParamByName("WAITFLG").SetInteger(StrToIntDef(fields[14], 0));
        insert.ParamByName("TAXOLD").SetInteger(StrToIntDef(fields[15], 0));
        insert.ParamByName("TAXNUM").SetInteger(StrToIntDef(fields[16], 0));
        insert.ParamByName("MOVEMENT").SetInteger(StrToIntDef(fields[17], 0));
        if (!tables.partners)
            insert.ParamByName("HAIBUN").SetInteger(StrToIntDef(fields[18], 0));
        const std::string& registered = fields[19];
        // An empty registration time is stored as NULL; a text that does not parse as a date is
        // stored as the current time.
        if (registered.empty()) {
            insert.ParamByName("RTIME").SetNull();
        } else {
            TDateTime value = 0;
            insert.ParamByName("RTIME").SetDateTime(TryStrToDateTime(registered, value) ? value : Now());
        }
        insert.ExecSQL();
    }
}
