/*
 * Tests db::ColumnMap, which ties struct members to columns of table T. db::BindRow uses it to
 * fill a query's parameters from a row, and db::ReadRows uses it to build rows from a result. The
 * Columns specializations declare the maps at compile time. The fixture creates a fresh database
 * whose table has one column of each kind, and leaves a transaction started for each test. The
 * tests check that values, zeros and NULLs survive a round trip, that read errors name table and
 * column and leave the query closed, and that binding hands back the parameters the map does not
 * cover.
 */
#include "platform/db/ColumnMap.h"

#include "platform/DateTime.h"
#include "platform/db/Database.h"
#include "platform/db/FbError.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A row of every column kind the program stores, each nullable one optional.
struct Sample {
    // ID is not optional, matching the NOT NULL primary key; every other member is optional so a
    // NULL column reads back as nullopt.
    std::int32_t ID = 0;
    std::optional<std::string> NAME;
    std::optional<Currency> AMOUNT;
    std::optional<double> RATE;
    std::optional<std::int64_t> BIG;
    std::optional<TDateTime> DAY_;
    std::optional<TDateTime> STAMP;
    std::optional<std::string> MEMO;
    std::optional<std::string> DATA;
};

// The same table read with NAME required.
struct Named {
    std::int32_t ID = 0;
    // A plain string, not optional, so reading a NULL NAME must throw instead of yielding an empty
    // string.
    std::string NAME;
};

}  // namespace

template <>
struct db::Columns<Sample> {
    // Every member maps to the column of the same name; Currency, date-time and blob members use
    // their own helpers, the rest ColumnOf, and T is the table name that read errors show.
    static constexpr ColumnMap Map{"T",
                                   ColumnOf("ID", &Sample::ID),
                                   ColumnOf("NAME", &Sample::NAME),
                                   CurrencyColumn("AMOUNT", &Sample::AMOUNT),
                                   ColumnOf("RATE", &Sample::RATE),
                                   ColumnOf("BIG", &Sample::BIG),
                                   DateTimeColumn("DAY_", &Sample::DAY_),
                                   DateTimeColumn("STAMP", &Sample::STAMP),
                                   ColumnOf("MEMO", &Sample::MEMO),
                                   BlobColumn("DATA", &Sample::DATA)};
};

template <>
struct db::Columns<Named> {
    static constexpr ColumnMap Map{"T", ColumnOf("ID", &Named::ID), ColumnOf("NAME", &Named::NAME)};
};

namespace {

using namespace dbtest;

class DbColumnMapTest : public FirebirdTest {
protected:
    void SetUp() override
    {
        // The base class's SetUp runs before anything here touches the database.
        FirebirdTest::SetUp();
        dbtest::CreateTestDatabase(database_, DbPath("columns.fdb"));
        transaction_.Start();
        db::Query ddl(database_, transaction_,
                      "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10), AMOUNT NUMERIC(18,4),"
                      " RATE DOUBLE PRECISION, BIG BIGINT, DAY_ DATE, STAMP TIMESTAMP,"
                      " MEMO BLOB SUB_TYPE TEXT, DATA BLOB SUB_TYPE BINARY)");
        ddl.ExecSQL();
        // The DDL is committed and a new transaction started, so the new table is in place for the
        // statements the tests run on transaction_.
        transaction_.Commit();
        transaction_.Start();
    }

    void Insert(const Sample& row)
    {
        db::Query insert(database_, transaction_,
                         "INSERT INTO T (ID,NAME,AMOUNT,RATE,BIG,DAY_,STAMP,MEMO,DATA)"
                         " VALUES (:ID,:NAME,:AMOUNT,:RATE,:BIG,:DAY_,:STAMP,:MEMO,:DATA)");
        // BindRow returns the parameter names it left unset; the insert names exactly the map's
        // columns, so an empty list means each parameter got a member's value.
        EXPECT_TRUE(db::BindRow(insert, row).empty());
        insert.ExecSQL();
    }

    std::vector<Sample> ReadAll()
    {
        db::Query select(database_, transaction_, "SELECT * FROM T ORDER BY ID");
        // ORDER BY ID returns rows in the inserted order 1, 2, 3, which the tests index by.
        return db::ReadRows<Sample>(select);
    }

    db::Database database_;
    // Declared after database_, so it is built from an already constructed database and destroyed
    // before it.
    db::Transaction transaction_{database_};
};

TEST_F(DbColumnMapTest, EveryKindRoundTripsAndNullStaysApartFromZero)
{
    Sample full;
    full.ID = 1;
    full.NAME = "合計ｶﾅ";
    full.AMOUNT = -12345678;  // -1234.5678
    full.RATE = 0.125;
    full.BIG = 9007199254740993;  // not exact as a double
    full.DAY_ = EncodeDate(2026, 3, 31);
    // The added 0.5 is a fraction of a day, so the TIMESTAMP column must keep a time part besides
    // the date.
    full.STAMP = EncodeDate(2026, 4, 1) + 0.5;
    full.MEMO = "摘要の本文";
    // Three bytes with a leading zero byte and high bytes, built with an explicit length so the
    // string does not stop at the zero.
    full.DATA = std::string("\0\x81\xff", 3);
    // Each member of zero holds its kind's zero or empty value, which must read back as such and
    // not as NULL.
    Sample zero;
    zero.ID = 2;
    zero.NAME = "";
    zero.AMOUNT = 0;
    zero.RATE = 0;
    zero.BIG = 0;
    zero.DAY_ = 0;
    zero.STAMP = 0;
    zero.MEMO = "";
    zero.DATA = "";
    // Only the required ID is set, so every optional member stays nullopt and goes in as NULL.
    Sample null;
    null.ID = 3;
    for (const Sample& row : {full, zero, null})
        Insert(row);

    const std::vector<Sample> rows = ReadAll();
    ASSERT_EQ(3u, rows.size());
    const auto same = [](const Sample& want, const Sample& got) {
        EXPECT_EQ(want.ID, got.ID);
        EXPECT_EQ(want.NAME, got.NAME);
        EXPECT_EQ(want.AMOUNT, got.AMOUNT);
        EXPECT_EQ(want.RATE, got.RATE);
        EXPECT_EQ(want.BIG, got.BIG);
        EXPECT_EQ(want.DAY_, got.DAY_);
        EXPECT_EQ(want.STAMP, got.STAMP);
        EXPECT_EQ(want.MEMO, got.MEMO);
        EXPECT_EQ(want.DATA, got.DATA);
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // The expected rows are listed in ID order to match ReadAll; SCOPED_TRACE adds the index
        // to any failure.
        same(std::vector<Sample>{full, zero, null}[i], rows[i]);
    }
}

TEST_F(DbColumnMapTest, ReadErrorsNameTableAndColumn)
{
    Sample row;
    row.ID = 1;
    Insert(row);  // NAME stays NULL
    // Each statement breaks the Named read another way: a NULL NAME, a text ID, no NAME column,
    // and an ID of 3000000000, beyond the int32 maximum 2147483647; only the message's start is
    // fixed, so find must return 0.
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"SELECT ID,NAME FROM T", "T.NAME is NULL where a value is required"},
        {"SELECT 'abc' AS ID,NAME FROM T", "T.ID: "},
        {"SELECT ID FROM T", "T.NAME: "},
        {"SELECT CAST(3000000000 AS BIGINT) AS ID,NAME FROM T", "T.ID: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        db::Query select(database_, transaction_, c.sql);
        try {
            db::ReadRows<Named>(select);
            ADD_FAILURE() << "no error";
        } catch (const db::FbError& e) {
            EXPECT_EQ(0u, std::string(e.what()).find(c.message)) << e.what();
        }
        EXPECT_FALSE(select.Active());  // closed again for the next statement
    }
}

TEST_F(DbColumnMapTest, BindSetsTheNamedColumnsAndHandsBackTheRest)
{
    Sample row;
    row.ID = 7;
    row.NAME = "x";
    Insert(row);
    // EXTRA names no mapped member, so BindRow leaves it to the caller, who sets it on each pass
    // before ExecSQL.
    db::Query update(database_, transaction_, "UPDATE T SET NAME=:NAME,RATE=:RATE,BIG=:EXTRA WHERE ID=:ID");
    // The same statement run twice: a member without a value the second time
    // writes NULL, not what the first run left in the parameter.
    Sample change = row;
    change.NAME = "y";
    for (const bool second : {false, true}) {
        if (second) {
            // On the second pass NAME is empty and RATE set, so the row ends with NAME NULL, RATE
            // 2.5 and BIG 5 from EXTRA.
            change.NAME.reset();
            change.RATE = 2.5;
        }
        EXPECT_EQ(std::vector<std::string>{"EXTRA"}, db::BindRow(update, change));
        update.ParamByName("EXTRA").SetInt64(5);
        update.ExecSQL();
    }

    const std::vector<Sample> rows = ReadAll();
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(std::nullopt, rows[0].NAME);
    EXPECT_EQ(2.5, rows[0].RATE);
    EXPECT_EQ(5, rows[0].BIG);

    // Another table of the same shape: its own name in the errors.
    db::Query select(database_, transaction_, "SELECT ID,NAME FROM T");
    try {
        // ForTable gives the same columns under the name T_COPY; the statement still reads T,
        // whose NULL NAME makes the error carry T_COPY.
        db::ReadRows(select, db::Columns<Named>::Map.ForTable("T_COPY"));
        ADD_FAILURE() << "no error";
    } catch (const db::FbError& e) {
        EXPECT_EQ(0u, std::string(e.what()).find("T_COPY.NAME is NULL")) << e.what();
    }
}

}  // namespace
