/*
 * Exercises the dictionary loader end to end: description headings and entries (TEKDICTI, TEKDIC)
 * and partner headings and entries (TORDICTI, TORDIC) are exported from one Firebird company
 * database into a Shift-JIS, CR LF text file and imported into another. Each test copies the
 * company master into from.fdb and to.fdb, and seeds to.fdb with data the import must replace.
 * Export and Import both go through WithLoader, which attaches its own connection and expects the
 * loader to have ended its transaction when it returns. Other cases check the file header alone,
 * or feed bad files that must leave to.fdb as it was.
 */
#include "comm/settingfiles/JisyoLoader.h"

#include "comm/settingfiles/SettingFileError.h"
#include "comm/settingfiles/SettingFileText.h"
#include "platform/Cp932.h"
#include "platform/DateTime.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "platform/db/Query.h"
#include "support/DatabaseMasters.h"
#include "support/QueryRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The kind line the loader writes first and checks on reading; a file naming another kind is
// refused.
const char* const KindLine = "// ファイル種別: 摘要・取引先辞書設定";

// Two company databases: the one the dictionaries come from and the one
// they go to, each with a connection of its own.
class JisyoLoaderTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        // Both databases are fresh copies of the same company master, so they start identical
        // before each test adds its own rows.
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), folder_ / "from.fdb");
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), folder_ / "to.fdb");
        // The receiving data has description headings of its own and one
        // entry that the file replaces.
        Run("to.fdb", {"INSERT INTO TEKDICTI(CREC,SCODE,SORTCODE,TEXT,MOVEMENT) VALUES(21,'',1,'古い一',0)",
                       "INSERT INTO TEKDICTI(CREC,SCODE,SORTCODE,TEXT,MOVEMENT) VALUES(22,'',2,'古い二',0)",
                       "INSERT INTO TEKDIC(TEKCODE,CREC,KANA,TEXT,SCODE) VALUES(0,21,'ｷｴﾙ','消える','')"});
    }

    std::string Db(const char* name) const { return (folder_ / name).string(); }
    std::string File() const { return (folder_ / "qhzjisyo.txt").string(); }

    // All statements run in one transaction, committed at the end.
    void Run(const char* name, const std::vector<std::string>& statements)
    {
        db::Database database;
        database.Attach(Db(name), dbtest::User, dbtest::Password);
        db::Transaction transaction(database);
        transaction.Start();
        for (const std::string& sql : statements)
            db::Query(database, transaction, sql).ExecSQL();
        transaction.Commit();
    }
    std::vector<std::string> Rows(const char* name, const std::string& sql) const
    {
        return dbtest::QueryRows(Db(name), sql);
    }
    // NULL codes and timestamps are shown as 'NULL' so an absent value differs from an empty one
    // in the comparison; rows are ordered by heading and kana so the two databases compare line by
    // line.
    std::vector<std::string> Descriptions(const char* name) const
    {
        return Rows(name,
                    "SELECT H.SORTCODE,H.TEXT,T.KANA,T.TEXT,T.KAR_KCODE,COALESCE(T.KAR_HCODE,'NULL'),"
                    "COALESCE(T.KAS_KCODE,'NULL'),T.KAR_TAXCODE,T.KAS_TAXCODE,T.WAITFLG,T.MOVEMENT,"
                    "COALESCE(CAST(T.RTIME AS VARCHAR(24)),'NULL') "
                    "FROM TEKDIC T JOIN TEKDICTI H ON (H.CREC=T.CREC) ORDER BY H.SORTCODE,T.KANA");
    }
    std::vector<std::string> Partners(const char* name) const
    {
        return Rows(name,
                    "SELECT H.SORTCODE,T.KANA,T.TEXT,T.TEKTEXT,COALESCE(T.KAR_KCODE,'NULL'),"
                    "COALESCE(CAST(T.RTIME AS VARCHAR(24)),'NULL') "
                    "FROM TORDIC T JOIN TORDICTI H ON (H.CREC=T.CREC) ORDER BY H.SORTCODE,T.KANA");
    }
    // Runs one call of a loader of the version on the named database, with
    // the file; the loader ends the transaction it started.
    bool WithLoader(const char* name, const std::string& version, bool (TJisyoLoader::*call)(const std::string&))
    {
        db::Database database;
        database.Attach(Db(name), dbtest::User, dbtest::Password);
        db::Transaction transaction(database);
        TJisyoLoader loader(database, transaction);
        // DataName and DataType go into the file header; DataType 1 is written as the corporate
        // data kind.
        loader.DataName = "テスト商事";
        loader.DataType = 1;
        loader.SetFileVersion(version);
        const bool done = (loader.*call)(File());
        EXPECT_FALSE(transaction.InTransaction());
        return done;
    }
    // Exports the dictionaries of "from.fdb" into the file.
    bool Export(const std::string& version = "1.1")
    {
        return WithLoader("from.fdb", version, &TJisyoLoader::ExportDictionaries);
    }
    // Imports the file into "to.fdb".
    bool Import(const std::string& version = "1.2")
    {
        return WithLoader("to.fdb", version, &TJisyoLoader::ImportDictionaries);
    }
    void WriteFile(const std::vector<std::string>& lines) { WriteSettingFileLines(File(), lines); }
};

TEST_F(JisyoLoaderTest, DictionariesTravelThroughTheFileIntoAnotherDatabase)
{
    // Two description headings, an entry with quotes in its text and a full set of codes, a bare
    // entry, and one partner under the renamed first partner heading.
    Run("from.fdb",
        {"INSERT INTO TEKDICTI(CREC,SCODE,SORTCODE,TEXT,MOVEMENT) VALUES(11,'',1,'売上',0)",
         "INSERT INTO TEKDICTI(CREC,SCODE,SORTCODE,TEXT,MOVEMENT) VALUES(12,'',2,'仕入',1)",
         "INSERT INTO TEKDIC(TEKCODE,CREC,KANA,TEXT,SCODE,KAR_KCODE,KAR_TAXCODE,KAS_KCODE,KAS_TAXCODE,"
         "WAITFLG,TAXOLD,TAXNUM,MOVEMENT,HAIBUN,RTIME) "
         "VALUES(0,11,'ｳﾘｱｹﾞ','商品\"A\"売上','','1101',910,'1102',130,1,0,0,3,0,'2026-01-02 03:04:05')",
         "INSERT INTO TEKDIC(TEKCODE,CREC,KANA,TEXT,SCODE,KAR_TAXCODE,KAS_TAXCODE) VALUES(0,12,'ｼｲﾚ','仕入れ','',910,910)",
         "UPDATE TORDICTI SET TEXT='得意先' WHERE SORTCODE=1",
         "INSERT INTO TORDIC(TEKCODE,CREC,KANA,TEXT,TEKTEXT,SCODE,KAR_KCODE,KAR_TAXCODE,KAS_TAXCODE,RTIME) "
         "SELECT 0,CREC,'ｱｵｿﾞﾗ','青空商店','卸し','','1102',910,910,'2026-02-03 04:05:06' "
         "FROM TORDICTI WHERE SORTCODE=1"});
    ASSERT_TRUE(Export());

    std::ifstream in(File(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The raw bytes are checked for the encoding and line ends before the lines are read back as
    // text.
    EXPECT_TRUE(bytes.starts_with(cp932::FromUtf8(KindLine) + "\r\n")) << "Shift-JIS with CR LF";
    const std::vector<std::string> lines = ReadSettingFileLines(File());
    ASSERT_GE(lines.size(), 10U);
    // Six header lines come first, then the "200" heading lines and the "202" entry lines in
    // order. In the first entry each double quote of the text is written as two apostrophes, a
    // blank code as " ", a missing code as "" and the timestamp with slashes; the bare entry has
    // an empty timestamp.
    const std::vector<std::string> head(lines.begin(), lines.begin() + 10);
    EXPECT_EQ(
        (std::vector<std::string>{
            KindLine,
            "// ファイルVer : 1.1",
            "// データ名    : テスト商事",
            "// データ種別  : 法人",
            "// データVer   : ",
            "// 作成日      : " + FormatDateTime("yyyy/mm/dd", Now()),
            R"("200",11," ",1,"売上",0,)",
            R"("200",12," ",2,"仕入",1,)",
            R"("202",11," ","ｳﾘｱｹﾞ","商品''A''売上","","1101","","","910","1102","","","130",1,0,0,3,0,"2026/01/02 03:04:05",)",
            R"("202",12," ","ｼｲﾚ","仕入れ","","","","","910","","","","910",0,0,0,0,0,"",)",
        }),
        head);
    const auto partnerEntry =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("\"302\""); });
    ASSERT_NE(lines.end(), partnerEntry);
    // The partner line carries TEKTEXT after its text, then the same code and flag layout as a
    // description entry.
    EXPECT_TRUE(partnerEntry->ends_with(
        R"(," ","ｱｵｿﾞﾗ","青空商店","卸し","1102","","","910","","","","910",0,0,0,0,0,"2026/02/03 04:05:06",)"))
        << *partnerEntry;

    ASSERT_TRUE(Import());
    // After import both databases hold the same rows; the two counts show the entry seeded in
    // to.fdb was not kept beside them.
    EXPECT_EQ(Descriptions("from.fdb"), Descriptions("to.fdb"));
    EXPECT_EQ(Partners("from.fdb"), Partners("to.fdb"));
    EXPECT_EQ(2U, Descriptions("to.fdb").size());
    EXPECT_EQ(1U, Partners("to.fdb").size());
}

TEST_F(JisyoLoaderTest, TheKanaTravelsAsItStandsWhileTheTextsAreEscaped)
{
    // Apostrophes, a quote and a tab in the kana; a quote in the text.
    Run("from.fdb", {"INSERT INTO TEKDICTI(CREC,SCODE,SORTCODE,TEXT,MOVEMENT) VALUES(11,'',1,'売上',0)",
                     "INSERT INTO TEKDIC(TEKCODE,CREC,KANA,TEXT,SCODE,KAR_TAXCODE,KAS_TAXCODE) "
                     "VALUES(0,11,'ｱ''''ｲ','一','',910,910)",
                     "INSERT INTO TEKDIC(TEKCODE,CREC,KANA,TEXT,SCODE,KAR_TAXCODE,KAS_TAXCODE) "
                     "VALUES(0,11,'ｶ' || ASCII_CHAR(9) || 'ｷ','二','',910,910)",
                     "INSERT INTO TEKDIC(TEKCODE,CREC,KANA,TEXT,SCODE,KAR_TAXCODE,KAS_TAXCODE) "
                     "VALUES(0,11,'ｻ\"ｼ','三\"','',910,910)"});
    ASSERT_TRUE(Export());
    const std::vector<std::string> lines = ReadSettingFileLines(File());
    const auto has = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    // The SQL literal stores two apostrophes in the first kana and they stay two in the file; the
    // tab stays a raw tab; the kana's double quote is doubled inside its quotes while the text's
    // becomes two apostrophes.
    EXPECT_TRUE(has(R"(," ","ｱ''ｲ","一",)"));
    EXPECT_TRUE(has(",\" \",\"ｶ\tｷ\",\"二\","));
    EXPECT_TRUE(has(R"(," ","ｻ""ｼ","三''",)"));

    ASSERT_TRUE(Import());
    // Import restores every kana and text as it was in from.fdb.
    EXPECT_EQ(Rows("from.fdb", "SELECT KANA||'/'||TEXT FROM TEKDIC ORDER BY KANA"),
              Rows("to.fdb", "SELECT KANA||'/'||TEXT FROM TEKDIC ORDER BY KANA"));
}

TEST_F(JisyoLoaderTest, ClassificationsAreRenamedInOrderAndAccountsMatchedAgainstTheFacility)
{
    // A file of version 1.1 read by a loader of 1.2: its "302" line is not
    // counted but still read.
    WriteFile({KindLine, "// ファイルVer : 1.1", R"("200",5," ",1,"一",0,)", R"("200",6," ",2,"二",0,)",
               R"("200",7," ",3,"三",0,)",
               R"("202",5," ","ｱ","既知","","1101","77","","x","9001","1","2","130",1,0,0,0,0,"",)",
               R"("202",7," ","ｲ","落ちる","","1101","","","910","","","","910",0,0,0,0,0,"",)",
               R"("300",1," ",1,"得",0,)",
               R"("302",1," ","ｳ","相手","摘要","1102","","","910","","","","910",0,0,0,0,0,"2026/03/04 05:06:07",)"});
    ASSERT_TRUE(Import());
    // The file's first two headings rename to.fdb's two existing ones by sort order; the third has
    // no counterpart and is not added.
    EXPECT_EQ((std::vector<std::string>{"1,一", "2,二"}),
              Rows("to.fdb", "SELECT SORTCODE,TEXT FROM TEKDICTI ORDER BY SORTCODE"));
    // A known account keeps its code but loses a sub-account it does not
    // have; an unknown account loses all three codes; the entry under the
    // third classification, which this data lacks, is dropped.
    EXPECT_EQ((std::vector<std::string>{"1,一,ｱ,既知,1101,NULL,NULL,910,130,1,0,NULL"}), Descriptions("to.fdb"));
    // The "300" heading maps onto the first partner heading, and the partner's timestamp arrives
    // with its slashes turned back into a date.
    EXPECT_EQ((std::vector<std::string>{"1,ｳ,相手,摘要,1102,2026-03-04 05:06:07.0000"}), Partners("to.fdb"));
}

TEST_F(JisyoLoaderTest, HeaderNamesKindAndMajorVersion)
{
    struct Case {
        std::vector<std::string> lines;
        std::uint8_t versionCheck;
        bool accepted;
    };
    // With VersionCheck 1, a file of major version 1 is accepted, and so is one with no version
    // line, while 2.0 and the three-part 1.2.1 are refused; with VersionCheck 0 the 2.0 file
    // passes; another kind is refused whatever its version.
    const Case cases[] = {
        {{KindLine, "// ファイルVer : 1.1"}, 1, true},
        {{KindLine}, 1, true},
        {{KindLine, "// ファイルVer : 2.0"}, 1, false},
        {{KindLine, "// ファイルVer : 1.2.1"}, 1, false},
        {{KindLine, "// ファイルVer : 2.0"}, 0, true},
        {{"// ファイル種別: 仕訳辞書設定", "// ファイルVer : 1.2"}, 1, false},
    };
    // The database is never attached, as these cases set only Lines and VersionCheck.
    db::Database database;
    db::Transaction transaction(database);
    for (const Case& c : cases) {
        TJisyoLoader loader(database, transaction);
        loader.VersionCheck = c.versionCheck;
        loader.Lines = c.lines;
        EXPECT_EQ(c.accepted, loader.CheckFileHeader()) << c.lines.back() << " check " << int(c.versionCheck);
    }
}

TEST_F(JisyoLoaderTest, ABadFileChangesNothing)
{
    const std::string header = cp932::FromUtf8(std::string(KindLine) + "\r\n// ファイルVer : 1.1\r\n");
    const std::string goodClass = cp932::FromUtf8(R"("200",5," ",1,"新しい",0,)") + "\r\n";
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // no file at all when absent
        const char* error;                 // part of the message; refused with false when empty
    };
    const Case cases[] = {
        {"another kind", cp932::FromUtf8("// ファイル種別: 仕訳辞書設定\r\n") + goodClass, ""},
        {"another major version", cp932::FromUtf8(std::string(KindLine) + "\r\n// ファイルVer : 2.0\r\n") + goodClass,
         ""},
        {"no records", header, ""},
        {"empty", std::string(), ""},
        {"record cut short", header + goodClass + cp932::FromUtf8(R"("202",5," ","ｱ",)") + "\r\n",
         "4行目は項目が足りません"},
        {"not Shift-JIS", header + goodClass + "\"200\",6,\" \",2,\"\x81\x20\",0,\r\n", "4行目はShift-JIS"},
        {"missing", std::nullopt, "を開けません"},
    };
    // The single seeded entry in to.fdb must survive every case.
    const std::vector<std::string> before = Descriptions("to.fdb");
    ASSERT_EQ(1U, before.size());
    for (const Case& c : cases) {
        // Removed first so the "missing" case finds no file.
        fs::remove(File());
        if (c.bytes) {
            std::ofstream out(File(), std::ios::binary);
            out << *c.bytes;
        }
        // An empty error part means Import is expected to return false without throwing.
        if (*c.error == '\0') {
            EXPECT_FALSE(Import()) << c.name;
        } else {
            try {
                Import();
                // Reached only if Import returns without throwing.
                ADD_FAILURE() << c.name << ": no error";
            } catch (const TSettingFileError& e) {
                EXPECT_NE(std::string::npos, std::string(e.what()).find(c.error)) << c.name << ": " << e.what();
            }
        }
        EXPECT_EQ(before, Descriptions("to.fdb")) << c.name;
    }
}

}  // namespace
