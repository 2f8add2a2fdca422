// The web-meeting settings on a company data set connected through the data
// module: defaults of fresh data, what a save stores, the reset after a send
// and the checks of the settings page.

#include "comm/meeting/MeetingSettings.h"

#include "comm/support/CompanyDataFixture.h"
#include "support/QueryRows.h"

#include <gtest/gtest.h>

namespace {

// Connects the fixture's company data through the data module before each test and fails the test
// if that does not succeed; every check then works on DM->IBDatabaseDAT.
class MeetingSettingsTest : public commtest::CompanyDataTest {
protected:
    void SetUp() override
    {
        CompanyDataTest::SetUp();
        ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
    }
    // Each result row comes back as one string with its columns joined by commas, as the compared
    // vectors show.
    std::vector<std::string> Stored(const std::string& sql) const { return dbtest::QueryRows(DM->IBDatabaseDAT, sql); }
    std::vector<std::string> MeetingRows() const
    {
        // The meeting settings sit in their own ACCREG group, sorted by ACODE so the rows come in
        // a stable order.
        return Stored("SELECT ACODE,ATYPE,ATEXT FROM ACCREG WHERE AGROUP='ＷＥＢ会議設定' ORDER BY ACODE");
    }
};

TEST_F(MeetingSettingsTest, FreshDataReadsTheDefaultsAndStoresThem)
{
    const TMeetingSettings settings = LoadMeetingSettings(DM->IBDatabaseDAT);
    EXPECT_EQ(0, settings.MeetingUse);
    EXPECT_EQ("", settings.MeetingUrl);
    EXPECT_EQ(mdAnnouncedLater, settings.DateChoice);
    EXPECT_EQ(0.0, settings.StartDate);
    EXPECT_EQ(0, settings.WebAnalysisSwitch);
    // Loading fresh data also stores its defaults, so the group gains four rows.
    EXPECT_EQ(4U, MeetingRows().size());
    // Read again, the stored "0.0" is still no date.
    EXPECT_EQ(0.0, LoadMeetingSettings(DM->IBDatabaseDAT).StartDate);
}

TEST_F(MeetingSettingsTest, SaveStoresSettingsAndTheCommunicationColumns)
{
    // The URL's outer spaces are dropped on save; the ID and password land in ACCDEF1 REC=1 and
    // the cloud kind in the communication settings becomes 1.
    ASSERT_TRUE(
        SaveMeetingSettings(DM->IBDatabaseDAT, true, "  https://zoom.example/j/1  ", true, "abcd12345678", "ABC123"));
    EXPECT_EQ((std::vector<std::string>{"abcd12345678,ABC123"}),
              Stored("SELECT WEB_HOLDER,PASWORD FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ((std::vector<std::string>{"1"}),
              Stored("SELECT ATEXT FROM ACCREG WHERE AGROUP='通信設定' AND ACODE='クラウド区分'"));
    const TMeetingSettings settings = LoadMeetingSettings(DM->IBDatabaseDAT);
    EXPECT_EQ(1, settings.MeetingUse);
    EXPECT_EQ("https://zoom.example/j/1", settings.MeetingUrl);
    EXPECT_EQ(1, settings.WebAnalysisSwitch);
    EXPECT_TRUE(AnnouncesMeeting(settings));
}

TEST_F(MeetingSettingsTest, ResetAfterASendOnlyForDataThatAnnouncesAMeeting)
{
    const TDateTime start = EncodeDate(2026, 5, 1) + EncodeTime(10, 30, 1, 0);
    ASSERT_TRUE(SaveMeetingSettings(DM->IBDatabaseDAT, true, "https://zoom.example/j/1", false, "", ""));
    SaveMeetingDate(mdGiven, start);
    // With the notification switch off, the reset leaves the chosen date and the start time as
    // saved.
    ResetMeetingDate(LoadMeetingSettings(DM->IBDatabaseDAT));  // the notification switch is off
    EXPECT_EQ(mdGiven, LoadMeetingSettings(DM->IBDatabaseDAT).DateChoice);
    EXPECT_DOUBLE_EQ(start, LoadMeetingSettings(DM->IBDatabaseDAT).StartDate);

    ASSERT_TRUE(SaveMeetingSettings(DM->IBDatabaseDAT, true, "https://zoom.example/j/1", true, "", ""));
    // With the switch on, the reset returns the choice to announced-later and the start date to 0.
    ResetMeetingDate(LoadMeetingSettings(DM->IBDatabaseDAT));
    const TMeetingSettings after = LoadMeetingSettings(DM->IBDatabaseDAT);
    EXPECT_EQ(mdAnnouncedLater, after.DateChoice);
    EXPECT_EQ(0.0, after.StartDate);
}

TEST(MeetingChecks, SettingsPageChecksInOrder)
{
    struct Case {
        bool use;
        const char* url;
        bool idEditable;
        const char* id;
        TMeetingField field;
    };
    // An upper-case scheme, a URL without one and a full-width space are refused as the URL. The
    // ID is checked only when editable, so the same incomplete ID passes when it is not.
    const Case cases[] = {
        {true, "  https://zoom.example", false, "", TMeetingField::None},
        {true, "http://zoom.example", true, "abcd-1234-5678", TMeetingField::None},
        {true, "　", false, "", TMeetingField::Url},
        {true, "HTTPS://zoom.example", false, "", TMeetingField::Url},
        {true, "zoom.example", false, "", TMeetingField::Url},
        {false, "", true, "abcd-12  -    ", TMeetingField::CommunicationId},
        {false, "", false, "abcd-12  -    ", TMeetingField::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.field, CheckMeetingSettings(c.use, c.url, c.idEditable, c.id).Field) << c.url << " / " << c.id;
}

TEST(MeetingChecks, IdDatesAndAddresses)
{
    // Twelve characters become three groups of four joined by hyphens; eleven characters or only
    // spaces give an empty string. The reverse drops the hyphens but keeps inner spaces.
    EXPECT_EQ("abcd-1234-5678", CommunicationIdForEdit("abcd12345678"));
    EXPECT_EQ("", CommunicationIdForEdit("abcd1234567"));
    EXPECT_EQ("", CommunicationIdForEdit("            "));
    EXPECT_EQ("abcd12  5678", CommunicationIdFromEdit("abcd-12  -5678"));
    // The prompt holds a stored 10:30:45 as 10:30:01 of the same day.
    const TDateTime day = EncodeDate(2026, 5, 1);
    EXPECT_DOUBLE_EQ(day + EncodeTime(10, 30, 1, 0), PromptStartDate(day + EncodeTime(10, 30, 45, 0)));
    EXPECT_EQ(0.0, PromptStartDate(0));
    // The fname value is URL-encoded, so each space becomes %20.
    EXPECT_EQ("https://navi.example/QvMailAccountEdit?fname=abcd12345678",
              MailAccountUrl("navi.example", "abcd12345678"));
    EXPECT_EQ("https://navi.example/QvMailAccountEdit?fname=ab%20%20", MailAccountUrl("navi.example", "ab  "));
}

}  // namespace
