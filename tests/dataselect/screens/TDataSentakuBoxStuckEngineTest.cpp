// The data-selection screen's restore when this computer's database engine
// can no longer make a database: another process of the engine's root was
// killed while it held the user mapping's lock, and a process of the root
// still keeps that memory as it was left. A suite of its own: the engine of
// this test process stays in that state until the process ends.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"

#include "platform/ChildProcess.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dstest::Aoba;

constexpr std::chrono::seconds Deadline{90};

class DataSentakuStuckEngineTest : public dstest::MaintenanceScreenTest {
protected:
    void TearDown() override
    {
        if (survivor_) {
            std::ofstream(folder_ / "survivor" / "go") << "1";
            if (!survivor_->WaitFor(Deadline))
                survivor_->Kill();
        }
        MaintenanceScreenTest::TearDown();
    }

    // A process of this root that keeps the mapping, then one killed while
    // it held the mapping's lock, as a kill inside the engine leaves it.
    void LeaveTheMappingLockedByAKilledProcess()
    {
        {
            db::Database scratch;
            dbtest::CreateTestDatabase(scratch, DbPath("scratch.fdb"));
        }
        survivor_ = Peer("survive", folder_ / "survivor");
        ASSERT_TRUE(dbtest::PeerReached(*survivor_, folder_ / "survivor" / "mapped"));
        const std::unique_ptr<proc::ChildProcess> killed = Peer("die-holding", folder_ / "killed");
        ASSERT_TRUE(dbtest::PeerReached(*killed, folder_ / "killed" / "held"));
        ASSERT_TRUE(killed->Kill().KilledBySignal());
    }

    static std::set<std::string> Names(const std::string& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string Said() const
    {
        std::string said;
        for (const TUserMessage& message : presenter.shown)
            said += message.Text + "\n";
        return said;
    }

private:
    std::unique_ptr<proc::ChildProcess> Peer(const std::string& mode, const fs::path& folder)
    {
        fs::create_directories(folder);
        proc::ChildOptions options;
        options.SetEnv("FIREBIRD", dbtest::TestFirebird::Get().Root().string());
        dbtest::SetTestLogin(options);
        auto peer = std::make_unique<proc::ChildProcess>(
            std::vector<std::string>{ENGINE_END_PEER_PATH, mode, DbPath("scratch.fdb"), folder.string()}, options);
        peer->Start();
        return peer;
    }

    std::unique_ptr<proc::ChildProcess> survivor_;
};

// Over data and into a blank area alike: the operator is told why in the
// program's words, the data and the area stay as they were, no step is left
// open for the next start, and the screen can still be closed.
TEST_F(DataSentakuStuckEngineTest, ARestoreIsToldTheEngineCannotGoOnAndLeavesEveryPlaceAsItWas)
{
    DataRow(1, Aoba);
    BlankRow(2);
    SaveToCarry(1);
    const std::string accounts = dbtest::SingleFromCompanyDb(Folder(1), "SELECT COUNT(*) FROM KAMOKUMST");
    const std::vector<std::set<std::string>> before{Names(Folder(1)), Names(Folder(2))};
    LeaveTheMappingLockedByAKilledProcess();
    TDataSentakuBox& f = Open("Restore", Carry());

    for (int rec : {1, 2}) {
        SCOPED_TRACE(rec);
        presenter.shown.clear();
        EXPECT_EQ(0, Choose(rec));
        EXPECT_TRUE(presenter.Shows("データベースエンジンが応答しません。")) << Said();
        EXPECT_TRUE(presenter.Shows("データベースの復元に失敗しました。")) << Said();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ("", f.ChosenPath());
    }
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(1)));
    EXPECT_EQ(accounts, dbtest::SingleFromCompanyDb(Folder(1), "SELECT COUNT(*) FROM KAMOKUMST"));
    EXPECT_EQ(1, StatusOf(Folder(1)));
    EXPECT_FALSE(fs::exists(Folder(2) + "/qhacc.fdb"));
    EXPECT_EQ(before[0], Names(Folder(1))) << "nothing is left for the next start to put back";
    EXPECT_EQ(before[1], Names(Folder(2)));

    QTest::keyClick(f.PerfectGrid1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

}  // namespace
