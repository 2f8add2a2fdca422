// The rows of the wizard's data information list, from the facts of the
// opened data.

#include "app/flow/ChosenData.h"

#include "foundation/data/AccInf.h"
#include "platform/DateTime.h"

#include <gtest/gtest.h>

namespace {

// One data kind: DATATYPE with its kind and code-type texts, and the kind row and name label the
// list must show for it.
struct KindCase {
    const char* label;
    std::int32_t dataType;
    const char* dataTypeText;
    const char* codeTypeText;
    const char* kindRow;
    const char* nameLabel;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.label;
}

class ChosenDataTest : public testing::TestWithParam<KindCase> {};

TEST_P(ChosenDataTest, ListShowsTheKindAndNamesCompaniesAndDataApart)
{
    const KindCase& c = GetParam();
    TACCINF info;
    info.DATATYPE = c.dataType;
    info.DataTypeText = c.dataTypeText;
    info.CodeTypeText = c.codeTypeText;
    info.SHOUGOU = "A&B商事";
    info.NENDO = 7;
    info.KISHU = EncodeDate(2025, 4, 1);
    info.KIMATU = EncodeDate(2026, 3, 31);
    // The kind row joins the two texts with "／" only when the code-type text is not empty; NENDO 7
    // reads "7期", and the period shows both dates as yyyy/mm/dd joined by " ～ ".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"データ区分", c.kindRow},
        {c.nameLabel, "A&B商事"},
        {"会計年度", "7期"},
        {"会計期間", "2025/04/01 ～ 2026/03/31"},
    };
    EXPECT_EQ(DataInfoLines(ChosenDataOf(info)), expected);
}

// Types 1 and 3 label the name "会社名", type 2 "データ名".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChosenDataTest,
    testing::Values(KindCase{"Corporation", 1, "法人", "", "法人", "会社名"},
                    KindCase{"IndividualWithCodeType", 2, "個人", "一般", "個人／一般", "データ名"},
                    KindCase{"MedicalCorporation", 3, "医療法人", "医療", "医療法人／医療", "会社名"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
