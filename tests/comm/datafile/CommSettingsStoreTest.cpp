// The communication settings of the open company data: the ID as its field
// shows it and as it is stored, the two tables the kinds write, the cloud
// area, and the web-analysis switch.

#include "comm/support/CompanyDataFixture.h"

#include "comm/datafile/CommIdText.h"
#include "comm/datafile/CommSettingsStore.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

using namespace comm;

namespace {

TEST(CommIdTextTest, FieldAndStoredFormsOfTheId)
{
    struct Row {
        const char* Stored;
        const char* Field;
    };
    for (const Row& r : {Row{"ABCD12345678", "ABCD-1234-5678"}, Row{" abcd12345678 ", "abcd-1234-5678"},
                         Row{"ABCD1234567", "    -    -    "}, Row{"ABCD123456789", "    -    -    "},
                         Row{"", "    -    -    "}, Row{"ab12  3 4567", "    -    -    "}})
        EXPECT_EQ(r.Field, CommIdFieldText(r.Stored)) << r.Stored;

    // An incomplete ID keeps its blanks where the field has them.
    const std::string typed = MaskedCommIdField("ab__-12__-____", '_');
    EXPECT_EQ("ab  -12  -    ", typed);
    EXPECT_EQ("ab  12      ", StoredCommId(typed));
    EXPECT_FALSE(IsCompleteCommIdField(typed));
    EXPECT_EQ("    -    -    ", MaskedCommIdField("", '_'));
    EXPECT_TRUE(IsCompleteCommIdField(MaskedCommIdField("ABCD-1234-5678", '_')));
    EXPECT_EQ("ABCD12345678", StoredCommId("ABCD-1234-5678"));
}

class CommSettingsStoreTest : public commtest::CompanyDataTest {
protected:
    void SetUp() override
    {
        CompanyDataTest::SetUp();
        ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
    }
    // Saves as the settings screen does: stored, then taken into the open
    // data's accounting information (here a record of the test's own).
    bool Save(int kind, const TCommSettingValues& values, std::optional<int> cloudLine)
    {
        const auto saved = SaveCommSettings(DM->IBDatabaseDAT, kind, values, cloudLine, "m");
        if (saved)
            ApplyCommLogin(*saved, info);
        return saved.has_value();
    }
    std::optional<TCommSettingValues> Load(int kind) { return LoadCommSettings(DM->IBDatabaseDAT, kind); }
    std::string Value(const std::string& sql)
    {
        db::Transaction tr(DM->IBDatabaseDAT);
        tr.Start();
        db::Query q(DM->IBDatabaseDAT, tr, sql);
        q.Open();
        return q.Eof() ? std::string("(none)") : q.FieldByIndex(0).AsString();
    }
    TACCINF info;
};

TEST_F(CommSettingsStoreTest, TheCommunicationIdIsStoredAsTypedAndLoadedOnlyWhenWhole)
{
    ASSERT_TRUE(Save(1, {"pw12AB", "abcd-12  -5678"}, std::nullopt));
    EXPECT_EQ("abcd12  5678", Value("SELECT WEB_HOLDER FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ("pw12AB", Value("SELECT PASWORD FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ("abcd12  5678", info.WEB_HOLDER);
    EXPECT_EQ("pw12AB", info.PASWORD);
    auto loaded = Load(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ("    -    -    ", loaded->IdField);
    EXPECT_EQ("pw12AB", loaded->Password);

    // An empty field is stored as twelve blanks; the cloud kind writes its area.
    ASSERT_TRUE(Save(5, {"pw12AB", "    -    -    "}, 4));
    EXPECT_EQ("            ", Value("SELECT WEB_HOLDER FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ("4", Value("SELECT CLOUD_LINE FROM ACCDEF1 WHERE REC=1"));
    ASSERT_TRUE(Save(5, {"pw12AB", "ABCD-1234-5678"}, std::nullopt));
    EXPECT_EQ("4", Value("SELECT CLOUD_LINE FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ("ABCD-1234-5678", Load(0)->IdField);
}

TEST_F(CommSettingsStoreTest, TheCashBookIdGoesTrimmedIntoItsOwnTable)
{
    ASSERT_TRUE(Save(1, {"pw12AB", "ABCD-1234-5678"}, std::nullopt));
    ASSERT_TRUE(Save(kCashBookSettings, {"cb34", "WXYZ-9876-    "}, std::nullopt));
    EXPECT_EQ("WXYZ9876", Value("SELECT HOLDER FROM TUSIN_ID WHERE REC=1"));
    EXPECT_EQ("cb34", Value("SELECT PASWORD FROM TUSIN_ID WHERE REC=1"));
    EXPECT_EQ("WXYZ9876", info.CommHolders[1]);
    EXPECT_EQ("ABCD12345678", Value("SELECT WEB_HOLDER FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ("    -    -    ", Load(kCashBookSettings)->IdField);
}

TEST_F(CommSettingsStoreTest, TheWebAnalysisSwitchStartsOffAndKeepsItsValue)
{
    EXPECT_EQ(0, ReadWebAnalysisSwitch());
    WriteWebAnalysisSwitch(1);
    EXPECT_EQ(1, ReadWebAnalysisSwitch());
}

}  // namespace
