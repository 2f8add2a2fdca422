// The comparison window's dates: era form only with the era display handed
// in, and a text that is no date passes unchanged.

#include "comm/cashbookexchange/RelayFolderComparison.h"
#include "calctables/FiscalDates.h"

#include <gtest/gtest.h>

namespace {

TEST(RelayFolderComparison, DatesTakeTheEraFormOnlyWithTheEraDisplayOn)
{
    struct TCase {
        const char* date;
        bool era;
        const char* shown;
    };
    const TCase cases[] = {
        {"2024/04/01", false, "2024/04/01"},
        {"2024/04/01", true, "R 06/04/01"},
        {"2019/04/30", true, "H 31/04/30"},
        {"2024/02/30", true, "2024/02/30"},  // no such day: as it stands
        {"2024/04", true, "2024/04"},        // too short to be a date
        {"", true, ""},
    };
    BuildGengoTable();
    for (const TCase& c : cases)
        EXPECT_EQ(c.shown, comm::ComparisonDateText(c.date, c.era)) << c.date << " era " << c.era;
    ClearGengoTable();
}

}  // namespace
