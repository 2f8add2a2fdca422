/*
 * Tests the ACCREG key-value store on a copy of the company database, attached as DM's data
 * connection. GetAccReg inserts a missing key with its default and returns the typed value.
 * PutAccReg writes a value's text form, and an existing row keeps its type. The tests also cover
 * blob values, the MSD and company-outline readers, what each failure leaves of a transaction, and
 * a second attachment racing to insert the same missing key. Column and AccRegColumn read raw
 * columns back on DM's attachment, so each test can check the stored text directly.
 */
#include "foundation/stores/AccRegStore.h"

#include "dbupdate/apply/SchemaBuilder.h"
#include "foundation/program/SystemDef.h"
#include "foundation/data/DataModule.h"

#include "platform/db/Database.h"
#include "platform/db/FbError.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/DatabaseMasters.h"
#include "platform/db/MasterCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using dbtest::TestFirebird;

// The company database is built once per test run; each test works on its
// own copy.
const fs::path& BaseCompany()
{
    // A function-local static: the base file is built on the first call only, and every later test
    // reuses the same path.
    static const fs::path file = dbtest::BaseMaster(dbupdate::BaseSchema::CompanyDatabase);
    return file;
}

class AccRegTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        // Saved because SetUp changes WinTempDir; TearDown puts the whole struct back.
        savedSystemDef_ = SystemDef;
        path_ = DbPath("qhacc.fdb");
        dbtest::CopyMasterFile(BaseCompany(), path_);
        temp_ = fs::path(DbPath("wintemp"));
        fs::create_directories(temp_);
        // Blob pictures are written out into this folder; BlobMemoAndPictureRoundTrip checks the
        // file's parent folder against it.
        SystemDef.WinTempDir = temp_.string();
        DM = std::make_unique<TDM>();
        DM->IBDatabaseDAT.Attach(path_, dbtest::User, dbtest::Password);
    }
    void TearDown() override
    {
        DM.reset();
        SystemDef = savedSystemDef_;
        FirebirdTest::TearDown();
    }

    // A row's column as text, read on DM's attachment in its own transaction.
    std::optional<std::string> Column(const std::string& sql, const std::string& a, const std::string& b)
    {
        db::Transaction tr(DM->IBDatabaseDAT);
        tr.Start();
        db::Query q(DM->IBDatabaseDAT, tr, sql);
        q.ParamByName("A").SetString(a);
        q.ParamByName("B").SetString(b);
        q.Open();
        std::optional<std::string> out;
        // No row gives nullopt and a NULL column gives "<null>", so a deleted row, a NULL text and
        // an empty text are each told apart.
        if (!q.Eof())
            out = q.FieldByIndex(0).IsNull() ? "<null>" : q.FieldByIndex(0).AsString();
        q.Close();
        tr.Commit();
        return out;
    }
    std::optional<std::string> AccRegColumn(const std::string& column, const std::string& group,
                                            const std::string& code)
    {
        // The column name is spliced into the SQL text; only the two key values are bound as
        // parameters.
        return Column("SELECT " + column + " FROM ACCREG WHERE AGROUP=:A AND ACODE=:B", group, code);
    }

    std::string path_;
    fs::path temp_;
    TSystemDef savedSystemDef_;
};

TEST_F(AccRegTest, MissingKeyInsertsDefaultThenReadsStoredRow)
{
    AccRegValue value;
    // The key is missing, so the default text "FALSE" is stored with type 論理 and read as boolean
    // false; GetAccReg also ends the transaction it started.
    GetAccReg("基本設定", "合算", "論理", "FALSE", value);
    EXPECT_EQ(AccRegValue(false), value);
    EXPECT_EQ("FALSE", AccRegColumn("ATEXT", "基本設定", "合算"));
    EXPECT_EQ("論理", AccRegColumn("ATYPE", "基本設定", "合算"));
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());

    PutAccReg("基本設定", "合算", "論理", AccRegValue(true));
    GetAccReg("基本設定", "合算", "論理", "FALSE", value);  // the stored row, not the default
    EXPECT_EQ(AccRegValue(true), value);
}

TEST_F(AccRegTest, EmptyTextReadsOneBlankAndUnknownTypeReadsError)
{
    AccRegValue value;
    GetAccReg("G", "empty", "文字", "", value);
    // An empty default text reads back as one space, and an unknown type name reads back as the
    // text "Data Type Error".
    EXPECT_EQ(AccRegValue(std::string(" ")), value);
    GetAccReg("G", "other", "謎", "1", value);
    EXPECT_EQ(AccRegValue(std::string("Data Type Error")), value);
}

TEST_F(AccRegTest, PutKeepsTypeOfExistingRowAndUnknownTypeStoresNull)
{
    AccRegValue value;
    GetAccReg("G", "K", "文字", "abc", value);
    // The row already has type 文字, so the type passed here is ignored and only the text "42" is
    // written.
    PutAccReg("G", "K", "整数", AccRegValue(std::int32_t{42}));
    EXPECT_EQ("文字", AccRegColumn("ATYPE", "G", "K"));
    EXPECT_EQ("42", AccRegColumn("ATEXT", "G", "K"));

    // For an unknown type the text column is stored as NULL, while the type name is still written.
    PutAccReg("G", "N", "謎", AccRegValue(std::string("x")));
    EXPECT_EQ("<null>", AccRegColumn("ATEXT", "G", "N"));
    EXPECT_EQ("謎", AccRegColumn("ATYPE", "G", "N"));

    DelAccReg("G", "K");
    EXPECT_FALSE(AccRegColumn("ATEXT", "G", "K").has_value());
}

TEST_F(AccRegTest, TypedValuesRoundTripThroughTheirTextForms)
{
    struct Case {
        const char* type;
        AccRegValue value;
        const char* text;
    };
    // Currency holds four implied decimals: 12345000 / 10000 = 1234.5, written without trailing
    // zeros. A zero date is written as empty text.
    const Case cases[] = {
        {"日付", AccRegDate{EncodeDate(2024, 4, 1)}, "2024/04/01"},
        {"日付", AccRegDate{0}, ""},
        {"整数", std::int32_t{-7}, "-7"},
        {"金額", Currency{12345000}, "1234.5"},
        {"実数", 2.5, "2.5"},
        {"日時", AccRegDate{EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 58, 0)}, "2024/12/31 23:59:58"},
        {"文字", std::string("テキスト"), "テキスト"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own code, C0 to C6, so the cases never share a row.
        const std::string code = "C" + std::to_string(n++);
        PutAccReg("T", code, c.type, c.value);
        EXPECT_EQ(c.text, AccRegColumn("ATEXT", "T", code)) << c.type;
        AccRegValue back;
        GetAccReg("T", code, c.type, "", back);
        EXPECT_EQ(c.value, back) << c.type;
    }
}

TEST_F(AccRegTest, BadStoredTextsReadAsZeroExceptDateTimeWhichRaises)
{
    // Each key is stored as plain text "bad". Reading it back with a numeric or date type then
    // gives that type's zero.
    for (const char* type : {"日付", "整数", "金額", "実数"})
        PutAccReg("B", type, "文字", AccRegValue(std::string("bad")));
    AccRegValue value;
    GetAccReg("B", "日付", "日付", "", value);
    EXPECT_EQ(AccRegValue(AccRegDate{0}), value);
    GetAccReg("B", "整数", "整数", "", value);
    EXPECT_EQ(AccRegValue(std::int32_t{0}), value);
    GetAccReg("B", "金額", "金額", "", value);
    EXPECT_EQ(AccRegValue(Currency{0}), value);
    GetAccReg("B", "実数", "実数", "", value);
    EXPECT_EQ(AccRegValue(0.0), value);

    // A caller's open transaction stays open when the read raises.
    DM->IBTransactionDAT.Start();
    // The date-time text cannot be parsed, so GetAccReg throws, but it leaves the caller's
    // transaction running for the caller to roll back.
    EXPECT_ANY_THROW(GetAccReg("B", "dt", "日時", "2024/13/45 00:00:00", value));
    EXPECT_TRUE(DM->IBTransactionDAT.InTransaction());
    DM->IBTransactionDAT.Rollback();
    // Our own transaction is rolled back: the default inserted before the failure is gone.
    EXPECT_ANY_THROW(GetAccReg("B", "dt", "日時", "not a time", value));
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
    EXPECT_FALSE(AccRegColumn("ATEXT", "B", "dt").has_value());
}

// Another program inserts the key while our reader is trying to insert its
// default, and ends its transaction only once our reader waits on that key.
// Returns what the reader read; the reader must not fail on the key.
AccRegValue RaceAnotherProgram(const std::string& path, bool commit)
{
    db::Database other;
    other.Attach(path, dbtest::User, dbtest::Password);
    db::Transaction otherTr(other);
    otherTr.Start();
    db::Query insert(other, otherTr,
                     "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)");
    insert.ParamByName("AGROUP").SetString("基本設定");
    insert.ParamByName("ACODE").SetString("同時");
    insert.ParamByName("ATYPE").SetString("論理");
    insert.ParamByName("ATEXT").SetString("TRUE");
    insert.ExecSQL();

    AccRegValue value;
    std::exception_ptr failure;
    // The reader's exception is caught inside the thread and rethrown after join, because an
    // exception leaving a std::thread's function calls std::terminate.
    std::thread reader([&] {
        try {
            GetAccReg("基本設定", "同時", "論理", "FALSE", value);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // True once the reader's INSERT is seen running while the other attachment's uncommitted row
    // holds the key. Only then is that transaction ended.
    const bool waiting = dbtest::WaitForRunningStatement(other, "INSERT INTO ACCREG");
    if (commit)
        otherTr.Commit();
    else
        otherTr.Rollback();
    // The reader is joined before the other attachment detaches, so it has finished with the key
    // by then.
    reader.join();
    other.Detach();

    EXPECT_TRUE(waiting) << "the reader never waited on the key";
    if (failure)
        std::rethrow_exception(failure);
    return value;
}

TEST_F(AccRegTest, SecondAttachmentInsertingSameMissingKeyWins)
{
    // After the commit the other program's TRUE is what the reader returns, and it stays stored.
    EXPECT_EQ(AccRegValue(true), RaceAnotherProgram(path_, true));
    EXPECT_EQ("TRUE", AccRegColumn("ATEXT", "基本設定", "同時"));
}

TEST_F(AccRegTest, SecondAttachmentRollingBackLeavesTheKeyToTheReader)
{
    // After the rollback the reader's own default, FALSE, goes in.
    EXPECT_EQ(AccRegValue(false), RaceAnotherProgram(path_, false));
    EXPECT_EQ("FALSE", AccRegColumn("ATEXT", "基本設定", "同時"));
}

TEST_F(AccRegTest, BlobMemoAndPictureRoundTrip)
{
    PutAccRegBlob("B", "memo", "メモ", AccRegValue(std::string("一行目\n二行目\r\nthree")));
    AccRegValue value;
    GetAccRegBlob("B", "memo", "", value);
    // Lone LF becomes CRLF and a trailing CRLF is added, so the memo reads back with Windows line
    // ends.
    EXPECT_EQ(AccRegValue(std::string("一行目\r\n二行目\r\nthree\r\n")), value);

    // An explicit length of 11 keeps the embedded NUL. The CR, LF and 0xff bytes check that the
    // blob is copied byte for byte.
    const std::string bytes("BM\0\x01\xff\r\n tail", 11);
    const fs::path source = temp_ / "in.jpg";
    std::ofstream(source, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    PutAccRegBlob("B", "pic", "JPG", AccRegValue(source.string()));
    // The stored kind JPG gives the output file its .jpg extension, though 画像 is passed. The file
    // is created in WinTempDir with a name starting "accreg-".
    GetAccRegBlob("B", "pic", "画像", value);  // the stored kind decides
    const std::string file = std::get<std::string>(value);
    EXPECT_EQ(temp_.string(), fs::path(file).parent_path().string());
    EXPECT_EQ(0u, fs::path(file).filename().string().rfind("accreg-", 0));
    EXPECT_EQ(".jpg", fs::path(file).extension().string());
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(bytes, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));

    AccRegValue untouched(std::int32_t{5});
    // A missing blob key leaves the caller's value untouched, so 5 survives.
    GetAccRegBlob("B", "missing", "メモ", untouched);
    EXPECT_EQ(AccRegValue(std::int32_t{5}), untouched);
}

TEST_F(AccRegTest, MsdHoukokuAndHoujinGaiyou)
{
    DM->IBTransactionDAT.Start();  // the MSD reader ends even a caller's transaction
    AccRegValue value;
    GetMsdHoukoku("M", "amount", "金額", "10", value);
    // The default text "10" read as 金額 gives Currency 100000, the same four implied decimals.
    EXPECT_EQ(AccRegValue(Currency{100000}), value);
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
    GetMsdHoukoku("M", "real", "実数", "1.5", value);
    // The MSD reader does not handle 実数 and returns the error text.
    EXPECT_EQ(AccRegValue(std::string("Data Type Error")), value);

    // The missing 基金 key reads as false, and its default text 無 is stored.
    EXPECT_FALSE(GetHoujinGaiyouKikin());
    EXPECT_EQ("無", AccRegColumn("ATEXT", "法人概要", "基金"));
    EXPECT_FALSE(GetHoujinGaiyouKind());
    PutAccReg("法人概要", "医療法人", "文字", AccRegValue(std::string("特定")));
    // Kind is true once the 医療法人 row holds 特定.
    EXPECT_TRUE(GetHoujinGaiyouKind());
}

}  // namespace
