// Distributed commits killed between their writes, and the next open that
// puts both databases right again.

#include "platform/db/LimboRecovery.h"

#include "platform/db/Database.h"
#include "platform/db/FbError.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/TwoPhaseKill.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace dbtest;
namespace fs = std::filesystem;

// The rows of T, or -1 when the read fails on a transaction in limbo.
int Rows(const std::string& name)
{
    // Each call attaches anew, so it sees the database as a later open of it would.
    db::Database database;
    database.Attach(name, User, Password);
    db::Transaction reader(database);
    reader.Start();
    try {
        db::Query query(database, reader, "SELECT COUNT(*) AS N FROM T");
        query.Open();
        return query.FieldByName("N").AsInteger();
    } catch (const db::FbError& error) {
        // Only a read that fails on a transaction in limbo becomes -1; any other error still
        // propagates, so a broken database cannot pass as one in limbo.
        if (std::string(error.what()).find("limbo") != std::string::npos)
            return -1;
        throw;
    }
}

// Lets ResolveLimboTransactions decide whatever this database holds in limbo and keeps each
// outcome in the order returned; an empty list means nothing was left to decide.
std::vector<db::LimboOutcome> Resolve(const std::string& name)
{
    db::Database database;
    database.Attach(name, User, Password);
    std::vector<db::LimboOutcome> outcomes;
    for (const db::LimboTransaction& found : db::ResolveLimboTransactions(database, User, Password))
        outcomes.push_back(found.outcome);
    return outcomes;
}

class LimboRecoveryTest : public FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        for (const std::string& name : {First(), Second()}) {
            db::Database database;
            CreateTestDatabase(database, name);
            db::Transaction ddl(database);
            ddl.Start();
            db::Query(database, ddl, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)").ExecSQL();
            ddl.Commit();
        }
    }
    std::string First() const { return DbPath("company.fdb"); }
    std::string Second() const { return DbPath("received.fdb"); }
    proc::ExitStatus Kill(const std::string& write)
    {
        // The helper is killed at the named write of its distributed commit, so the tests expect
        // it to end by a signal, not by exiting.
        return RunTwoPhaseKill(TWO_PHASE_KILL_PATH, First(), Second(), write);
    }
};

using Outcomes = std::vector<db::LimboOutcome>;
constexpr auto Committed = db::LimboOutcome::Committed;
constexpr auto RolledBack = db::LimboOutcome::RolledBack;

// One row of the table below. For example, prepared-2 with the company's data opened first leaves
// both sides prepared: each open rolls its own side back, and T ends with 0 rows in both.
struct KillCase {
    const char* write;
    bool secondOpensFirst;  // the received data opened before the company's
    int rows;               // in each database afterwards
    Outcomes first;         // what the open of each resolves
    Outcomes second;
};

void PrintTo(const KillCase& c, std::ostream* os)
{
    *os << c.write << (c.secondOpensFirst ? ", the received data opened first" : "");
}

class LimboKillTest : public LimboRecoveryTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(LimboKillTest, TheNextOpensLeaveBothReadableWithTheSameRows)
{
    const KillCase& c = GetParam();
    const proc::ExitStatus ended = Kill(c.write);
    ASSERT_TRUE(ended.KilledBySignal()) << ended.Describe();
    // The fault itself: a side whose prepare stays cannot be read.
    if (!c.first.empty()) {
        ASSERT_EQ(-1, Rows(First()));
    }
    if (!c.second.empty()) {
        ASSERT_EQ(-1, Rows(Second()));
    }

    // The order matters because one open may settle the other database's side too: received-first
    // prepared-2 expects an empty list for the company.
    if (c.secondOpensFirst) {
        EXPECT_EQ(c.second, Resolve(Second()));
        EXPECT_EQ(c.first, Resolve(First()));
    } else {
        EXPECT_EQ(c.first, Resolve(First()));
        EXPECT_EQ(c.second, Resolve(Second()));
    }
    EXPECT_EQ(c.rows, Rows(First()));
    EXPECT_EQ(c.rows, Rows(Second()));
    // Nothing is left for a later open.
    EXPECT_EQ(Outcomes{}, Resolve(First()));
    EXPECT_EQ(Outcomes{}, Resolve(Second()));
}

INSTANTIATE_TEST_SUITE_P(Writes, LimboKillTest,
                         ::testing::Values(KillCase{"prepared-1", false, 0, {RolledBack}, {}},
                                           KillCase{"prepared-2", false, 0, {RolledBack}, {RolledBack}},
                                           // The received data's open finds the company's side in
                                           // limbo too and takes both back.
                                           KillCase{"prepared-2", true, 0, {}, {RolledBack}},
                                           KillCase{"committed-1", false, 1, {}, {Committed}},
                                           KillCase{"committed-1", true, 1, {}, {Committed}},
                                           KillCase{"committed-2", false, 1, {}, {}}),
                         [](const auto& info) {
                             // gtest names take only letters, digits and underscores, so
                             // prepared-2 with the received data first becomes
                             // prepared_2_ReceivedFirst.
                             std::string name =
                                 std::string(info.param.write) + (info.param.secondOpensFirst ? "_ReceivedFirst" : "");
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

TEST_F(LimboRecoveryTest, ASideThatCannotBeDecidedStaysAndIsNamed)
{
    ASSERT_TRUE(Kill("prepared-2").KilledBySignal());
    // With the company's file moved away, the received side's transaction has no database that can
    // say how it ended.
    const fs::path away = fs::path(First()).replace_filename("elsewhere.fdb");
    fs::rename(First(), away);

    db::Database received;
    received.Attach(Second(), User, Password);
    const std::vector<db::LimboTransaction> found = db::ResolveLimboTransactions(received, User, Password);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(db::LimboOutcome::Undecided, found[0].outcome);
    // deciding is the company's path, though no file is there now.
    EXPECT_EQ(First(), found[0].deciding);
    EXPECT_FALSE(found[0].reason.empty());
    EXPECT_GT(found[0].transaction, 0u);
    received.Detach();
    // An undecided transaction stays in limbo, so the received database still cannot be read.
    EXPECT_EQ(-1, Rows(Second()));

    // With the company's data back, the next open decides.
    fs::rename(away, First());
    EXPECT_EQ(Outcomes{RolledBack}, Resolve(Second()));
    // Resolving from the received side alone also rolled back the company's side, so both read 0
    // rows.
    EXPECT_EQ(0, Rows(First()));
    EXPECT_EQ(0, Rows(Second()));
}

}  // namespace
