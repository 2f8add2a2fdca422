// Carrying data out of the server and back is offered only against a
// Firebird server of its own (client/server mode): the way is asked there
// and nowhere else, and a cancelled question runs nothing on this
// computer.

#include "dataselect/flows/DataCarryOut.h"

#include "DataSentakuTestDoubles.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

class AskedWay final : public ICarryWayChoice {
public:
    std::optional<std::int32_t> CarryWay(bool takenOut) override
    {
        ++asked;
        takenOutSeen = takenOut;
        return std::nullopt;
    }
    int asked = 0;
    bool takenOutSeen = false;
};

struct CarryModeCase {
    db::ConnectionMode mode;
    bool asked;
};

void PrintTo(const CarryModeCase& c, std::ostream* out)
{
    *out << "mode " << static_cast<int>(db::ModeNumber(c.mode));
}

class DataCarryOutModeTest : public ::testing::TestWithParam<CarryModeCase> {};

TEST_P(DataCarryOutModeTest, AsksTheWayOnlyAgainstItsOwnServer)
{
    flowtest::TestSelection s;
    s.program.facts.Mode = GetParam().mode;
    flowtest::TestRows::Row row;
    row.Entry.Data.ENTTEXT = "青葉商事";
    row.Entry.Data.PASNAME = "/srv/data/0001";
    row.LockHolder = 3;
    s.rows.rows.push_back(row);
    AskedWay way;

    EXPECT_EQ(TCarryOutResult::Stopped, TDataCarryOut(s.context).CarryOutData(way));

    EXPECT_EQ(GetParam().asked ? 1 : 0, way.asked);
    if (GetParam().asked) {
        EXPECT_TRUE(way.takenOutSeen) << "a row locked by someone is one carried out";
    }
    EXPECT_TRUE(s.program.localRuns.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, DataCarryOutModeTest,
                         ::testing::Values(CarryModeCase{db::ConnectionMode::StandAlone, false},
                                           CarryModeCase{db::ConnectionMode::ClientServer, true},
                                           CarryModeCase{db::ConnectionMode::ServerBased, false}));

}  // namespace
