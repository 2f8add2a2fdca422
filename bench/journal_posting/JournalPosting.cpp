// journal_posting COMPANY_DATABASE [ROWS] [WRITER_ROWS]
//
// Measures what the journal's posting triggers cost, and what the journal
// writer costs over them.
//
// Posting: the same generated journal rows (200,000 unless ROWS says
// otherwise: entries of a debit and a credit row over twenty accounts,
// sixteen periods and both tax classes) are inserted into the journal,
// whose triggers post them into the period totals, the tax totals and the
// facility's entry count, and into a copy of the journal table with its
// columns and indexes but no triggers, on the same database, committing
// every 10,000 rows. Goal: at most 1.8 times the copy.
//
// Writer: cash sales with tax (20,000 rows unless WRITER_ROWS says
// otherwise) written through the journal writer TSiwakeWrite as the program
// writes them (its checks, the journal procedure, a commit per entry),
// beside the same lines inserted straight into the journal with a commit
// per entry. Goal: at most 1.25 times the bare triggers.
//
// Each pair of sides runs alternately, A B A B, five times over, on a
// database that grows as they go (both sides alike), and the medians are
// compared, so that the load of other processes falls on both sides.
//
// COMPANY_DATABASE is a company database built through the update units
// at the last version (for example a master the tests build under
// build/test-masters); the command works on a copy of it in a temporary
// folder and runs the embedded engine under a Firebird root of its own
// there.
//
// What the trial balance's two indexes cost posting (update 15.0.0:
// KAMOKU_SZ_KCODE_HCODE, which posting does not touch but for a new key,
// and KAMOKU_MS_NONZERO, whose key changes only when a period row gets its
// first amount or loses its last): the corporation master with and without
// them, 30,000 rows and 500 writer rows, the two databases in turn three
// times, Debug build, load average 40-46 on 8 cores (other builds). The
// posting triggers against the copy without triggers, medians of 5 pairs
// each:
//
//   without the indexes   1.60  1.78  1.72   (median 1.72)
//   with the indexes      1.72  1.75  2.15   (median 1.75)
//
// 2 % by the medians; the runs scatter by more than that (one run of
// each side 16 s against 9 s, the next 19 s against 9 s, on the same data).
//
// Again on a quieter machine, Release build (load average 1.3-3.6 on 8
// cores), the same two databases, 30,000 rows and 500 writer rows, six
// runs of each side in turn, three with either side first; the posting
// triggers against the copy without triggers, medians of 5 pairs each:
//
//   without the indexes   1.87  1.97  1.82  1.91  1.86  1.84  (median 1.87)
//   with the indexes      1.99  2.08  1.80  1.91  1.95  1.84  (median 1.93)
//
// 3.5 % by the medians. The seconds of both sides of a run move together
// (1.08-1.83 s through the triggers, 0.59-0.94 s into the copy), which is
// why the ratio within a run is the figure to compare.

#include "PlainJournalCopy.h"

#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/journal/SiwakeWrite.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/Database.h"
#include "platform/db/FirebirdRoot.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/UniqueFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int CommitEvery = 10000;
constexpr int Pairs = 5;

struct Journal {
    std::vector<std::string> accounts;
    int nextRec = 1;
};

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* const InsertSql =
    "INSERT INTO {T} (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, HIZUKE, MNUM, SCODE, KCODE, HCODE, BCODE, R_KCODE,"
    " TAXUH, NUK, ZEI, KINGAKU) VALUES (:REC, :SWKREC, :SWKNO, 0, :TAISHAKU, :HIZUKE, :MNUM, ' ',"
    " :KCODE, ' ', ' ', :RKCODE, :TAXUH, :NUK, :ZEI, :KINGAKU)";

std::string InsertInto(const std::string& table)
{
    std::string sql = InsertSql;
    sql.replace(sql.find("{T}"), 3, table);
    return sql;
}

// Inserts rows journal rows into table in transactions of CommitEvery rows;
// the seconds it took.
double InsertRows(db::Database& database, const std::string& table, Journal& journal, int rows)
{
    db::Transaction transaction(database);
    transaction.Start();
    db::Query insert(database, transaction);
    insert.SetSQL(InsertInto(table));
    const auto start = Clock::now();
    const std::size_t n = journal.accounts.size();
    for (int i = 0; i < rows; ++i) {
        const int rec = journal.nextRec + i;
        const int entry = rec / 2 + 1;
        const int taishaku = i % 2 + 1;
        const std::size_t debit = static_cast<std::size_t>(i / 2) % n;
        const std::size_t credit = (debit + 7) % n;
        const std::int64_t amount = 1000 + (i / 2) % 997;
        insert.ParamByName("REC").SetInteger(rec);
        insert.ParamByName("SWKREC").SetInteger(entry);
        insert.ParamByName("SWKNO").SetInteger(entry);
        insert.ParamByName("TAISHAKU").SetInteger(taishaku);
        insert.ParamByName("HIZUKE").SetString("2026-05-10");
        insert.ParamByName("MNUM").SetInteger((i / 2) % 16 + 1);
        insert.ParamByName("KCODE").SetString(journal.accounts[taishaku == 1 ? debit : credit]);
        insert.ParamByName("RKCODE").SetString(journal.accounts[taishaku == 1 ? credit : debit]);
        insert.ParamByName("TAXUH").SetInteger(taishaku);
        insert.ParamByName("NUK").SetCurrency(amount * 10000);
        insert.ParamByName("ZEI").SetCurrency(amount * 1000);
        insert.ParamByName("KINGAKU").SetCurrency(amount * 11000);
        insert.ExecSQL();
        if ((i + 1) % CommitEvery == 0) {
            // A real commit: a retained transaction would keep every
            // back-version of the period rows the triggers update alive.
            transaction.Commit();
            transaction.Start();
        }
    }
    transaction.Commit();
    journal.nextRec += rows;
    return SecondsSince(start);
}

// The cash sale with 10 % tax of the writer's entry number entry: its
// amount in yen and its day of the fiscal year.
std::int64_t SaleAmount(int entry)
{
    return 1100 + entry % 997 * 11;
}

TDateTime SaleDay(int entry)
{
    return AccInf.KISHU + entry % 300;
}

// Writes entries cash sales through the journal writer as the program
// does: the checks, then the journal procedure in a transaction of the
// entry's own.
double WriteEntries(TSiwakeWrite& writer, int firstEntry, int entries)
{
    const auto start = Clock::now();
    for (int e = firstEntry; e < firstEntry + entries; ++e) {
        const std::int64_t amount = SaleAmount(e), tax = amount / 11;
        TSWKREC r;
        writer.InitSwkRec(r, 0, SaleDay(e));
        r.SCODE = " ";
        r.Credit.KCODE = "4101";
        r.Credit.TAXCODE = 110;
        r.Credit.NUK = (amount - tax) * CurrencyScale;
        r.Credit.ZEI = tax * CurrencyScale;
        r.Credit.RIT = 10 * CurrencyScale;
        r.Debit.KCODE = "1101";
        r.Debit.NUK = amount * CurrencyScale;
        r.KINGAKU = amount * CurrencyScale;
        r.ZEIGAKU = tax * CurrencyScale;
        std::int32_t code = 0;
        std::string message;
        writer.OwnTransaction = 1;
        if (!writer.TestSiwake(r, code, message))
            throw std::runtime_error("the writer refused an entry: " + std::to_string(code) + " " + message);
        writer.OwnTransaction = 1;
        if (writer.PutSiwake(r) <= 0)
            throw std::runtime_error("the writer did not write an entry");
    }
    return SecondsSince(start);
}

// The writer's lines of the same entries inserted straight into the
// journal, a commit per entry: what the triggers cost without the writer.
double InsertEntries(db::Database& database, Journal& journal, int firstEntry, int entries)
{
    db::Transaction transaction(database);
    db::Query insert(database, transaction);
    insert.SetSQL(InsertInto("SIWAKE"));
    const auto start = Clock::now();
    for (int e = firstEntry; e < firstEntry + entries; ++e) {
        const std::int64_t amount = SaleAmount(e), tax = amount / 11;
        const double day = SaleDay(e);
        // The writer's month of the day: periods of whole months from the
        // first day of the year.
        const int mnum = static_cast<int>((day - AccInf.KISHU) / 30.5) + 1;
        const int swkrec = journal.nextRec / 2 + 1;
        transaction.Start();
        for (int side = 1; side <= 2; ++side) {
            const bool debit = side == 1;
            insert.ParamByName("REC").SetInteger(journal.nextRec++);
            insert.ParamByName("SWKREC").SetInteger(swkrec);
            insert.ParamByName("SWKNO").SetInteger(swkrec);
            insert.ParamByName("TAISHAKU").SetInteger(side);
            insert.ParamByName("HIZUKE").SetString("2026-05-10");
            insert.ParamByName("MNUM").SetInteger(std::min(mnum, 12));
            insert.ParamByName("KCODE").SetString(debit ? "1101" : "4101");
            insert.ParamByName("RKCODE").SetString(debit ? "4101" : "1101");
            insert.ParamByName("TAXUH").SetInteger(debit ? 0 : 1);
            insert.ParamByName("NUK").SetCurrency((debit ? amount : amount - tax) * CurrencyScale);
            insert.ParamByName("ZEI").SetCurrency((debit ? 0 : tax) * CurrencyScale);
            insert.ParamByName("KINGAKU").SetCurrency(amount * CurrencyScale);
            insert.ExecSQL();
        }
        transaction.Commit();
    }
    return SecondsSince(start);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the two sides alternately, Pairs times each; their medians.
std::pair<double, double> Alternately(const std::function<double()>& a, const std::function<double()>& b)
{
    std::vector<double> as, bs;
    for (int i = 0; i < Pairs; ++i) {
        as.push_back(a());
        bs.push_back(b());
    }
    return {Median(as), Median(bs)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: journal_posting COMPANY_DATABASE [ROWS] [WRITER_ROWS]\n";
        return 2;
    }
    const int rows = argc >= 3 ? std::atoi(argv[2]) : 200000;
    const int writerRows = argc >= 4 ? std::atoi(argv[3]) : 20000;
    if (rows <= 0 || rows % 2 != 0 || writerRows <= 0 || writerRows % 2 != 0) {
        std::cerr << "journal_posting: ROWS and WRITER_ROWS must be positive even numbers\n";
        return 2;
    }
    fs::path work;
    try {
        work = testsupport::MakeUniqueFolder("ledrix-journal-posting");
        db::LayOutFirebirdRoot(work / "firebird");
        db::UseFirebirdRoot(work / "firebird");
        const fs::path copy = work / "qhacc.fdb";
        fs::copy_file(argv[1], copy);
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);

        db::Database database;
        database.Attach(copy.string(), "SYSDBA", "");
        Journal journal;
        {
            db::Transaction transaction(database);
            transaction.Start();
            db::Query q(database, transaction);
            q.SetSQL(
                "SELECT FIRST 20 KCODE FROM KAMOKU_SZ WHERE SCODE = ' ' AND HCODE = ' ' AND BCODE = ' '"
                " ORDER BY KCODE");
            q.Open();
            for (; !q.Eof(); q.Next())
                journal.accounts.push_back(q.FieldByName("KCODE").AsString());
            q.Close();
            // Far above what the writer's procedure numbers, so that both
            // write into the same journal without meeting.
            q.SetSQL("SELECT COALESCE(MAX(REC), 0) + 100000000 AS NEXTREC FROM SIWAKE");
            q.Open();
            journal.nextRec = q.FieldByName("NEXTREC").AsInteger();
            q.Close();
            CreatePlainCopy(database, transaction, "SIWAKE", "SIWAKE_PLAIN");
        }
        if (journal.accounts.size() < 8)
            throw std::runtime_error("the database has too few accounts with balance rows");

        const auto [posted, plain] = Alternately([&] { return InsertRows(database, "SIWAKE", journal, rows); },
                                                 [&] { return InsertRows(database, "SIWAKE_PLAIN", journal, rows); });

        // The writer works on the data module's company database, as in
        // the program.
        SystemDef.OPCODE = 1;
        SystemDef.JOBLEVEL = 9;
        SystemDef.PCName = "BENCH";
        SystemDef.LogDir = (work / "log").string();
        fs::create_directories(SystemDef.LogDir);
        DM = std::make_unique<TDM>();
        DM->IBDatabaseDAT.Attach(copy.string(), "SYSDBA", "");
        if (!fnGetAccInfo())
            throw std::runtime_error("the accounting information cannot be read");
        TSiwakeWrite writer;
        writer.SetSiwakeTransaction(DM->IBDatabaseDAT, DM->IBTransactionDAT);
        const int entries = writerRows / 2;
        int nextEntry = 0;
        const auto [written, bare] = Alternately(
            [&] {
                const double seconds = WriteEntries(writer, nextEntry, entries);
                nextEntry += entries;
                return seconds;
            },
            [&] { return InsertEntries(database, journal, nextEntry, entries); });
        DM.reset();
        database.Detach();

        std::printf("rows: %d, alternately, medians of %d runs each\n", rows, Pairs);
        std::printf("through the posting triggers: %.2f s\n", posted);
        std::printf("into a copy without triggers: %.2f s\n", plain);
        std::printf("ratio: %.2f (goal: at most 1.80)\n", posted / plain);
        std::printf("writer rows: %d, a commit per entry, medians of %d runs each\n", writerRows, Pairs);
        std::printf("through the journal writer: %.2f s\n", written);
        std::printf("straight into the journal: %.2f s\n", bare);
        std::printf("ratio: %.2f (goal: at most 1.25)\n", written / bare);
    } catch (const std::exception& error) {
        std::cerr << "journal_posting: " << error.what() << "\n";
        DM.reset();
        std::error_code ignored;
        fs::remove_all(work, ignored);
        return 1;
    }
    fs::remove_all(work);
    return 0;
}
