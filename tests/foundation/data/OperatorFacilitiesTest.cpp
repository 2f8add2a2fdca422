/*
 * Tests how operator facility rights and the usual facility are worked out from company data. The
 * fixture copies a company master and replaces SISETUMST with facilities 01 and 02. It opens the
 * copy for an operator who is restricted by level, office flag and rights switch. Tests then add
 * OPDEFSISETU and OPLICENSE rows through separate attachments while the data stays open. Two plain
 * tests check TOperatorFacilities::IsOpeUnrestricted on globals alone and TDM::GetXstrValue on
 * key=value text. The fixture tests assert returned values, the SystemDef facility fields set as a
 * side effect, the messages shown, and that no transaction is left open.
 */
#include "foundation/data/DataModule.h"

#include "foundation/OpenCompanyData.h"
#include "foundation/data/AccInf.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Licence and usual-facility rows are keyed on this full code, so the lookup by 20 alone in the
// rights test finds nothing.
constexpr std::int32_t Operator = 100020;  // GROUPID 10000, login 20

// A copy of company data opened as the data module's company database, with
// facilities 01 (red) and 02 (no colour), and a restricted operator.
class DataModuleFacilitiesTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        SystemDef.LogDir = DbPath("log");
        fs::create_directories(SystemDef.LogDir);
        // With level 1, JIMUSHO 0 and the rights switch at 0, none of the unrestricting conditions
        // in DataModuleRights hold.
        SystemDef.OPCODE = Operator;
        SystemDef.JOBLEVEL = 1;
        SystemDef.JIMUSHO = 0;
        SystemDef.FacilityRightsOff = 0;
        AppTerminating = false;
        Open(dbtest::DataKind::Corporation);
    }
    void TearDown() override
    {
        DM.reset();
        AccInf = savedInfo_;
    }

    void Open(dbtest::DataKind kind)
    {
        // A test can call Open a second time on another kind of master, so DM is reset before a
        // new copy replaces path_.
        DM.reset();
        path_ = DbPath(std::string("qhacc-") + dbtest::DataKindName(kind) + ".fdb");
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile("", kind), path_);
        // SITEN 1 is the facility-managed setting; tests set it to 0 to check data without
        // facility management.
        AccInf.SITEN = 1;
        // Medical data changes how the usual facility is chosen: it falls back to head office 00,
        // and the lowest code is picked while 00 is skipped.
        AccInf.MedicalChart = kind == dbtest::DataKind::Medical ? 1 : 0;
        // One attachment for the set-up: each attachment of its own would
        // open and close the whole database (no other attachment holds it yet).
        dbtest::ExecOn(path_,
                       {"DELETE FROM SISETUMST",
                        "INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU, XSTR) VALUES ('01', '本店', 8, 'A=1' || "
                        "ASCII_CHAR(13) || ASCII_CHAR(10) || 'color=255')",
                        "INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU, XSTR) VALUES ('02', '北支店', 4, '')"});
        // Facility 01's XSTR has color=255 on its second CRLF-separated line, while 02's XSTR is
        // empty. This gives the two colour values the usual-facility tests expect.
        dbtest::OpenAsCompanyData(path_);
    }

    void Exec(const std::string& sql) { dbtest::ExecOn(path_, sql); }

    void License(const char* code)
    {
        // Licences are always granted to the full operator code 100020, never to the login number
        // alone.
        Exec("INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (100020, '" + std::string(code) + "')");
    }

    std::string path_;
    dbtest::SavedGlobals saved_;
    const TACCINF savedInfo_ = AccInf;
    RecordingMessagePresenter messages_;
};

struct RightsCase {
    const char* label;
    std::int32_t rightsOff;
    std::uint8_t jimusho;
    std::int32_t jobLevel;
    bool unrestricted;
};

TEST(DataModuleRights, UnrestrictedBySwitchOfficeOrLevel)
{
    dbtest::SavedGlobals saved;
    // In these cases only FacilityRightsOff equal to 1, JIMUSHO 1 or JOBLEVEL 9 lifts the
    // restriction; a switch value of 2 does not.
    const RightsCase cases[] = {
        {"restricted", 0, 0, 1, false},       {"switch off", 1, 0, 1, true}, {"other switch value", 2, 0, 1, false},
        {"accounting office", 0, 1, 1, true}, {"level 9", 0, 0, 9, true},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.label);
        SystemDef.FacilityRightsOff = c.rightsOff;
        SystemDef.JIMUSHO = c.jimusho;
        SystemDef.JOBLEVEL = c.jobLevel;
        EXPECT_EQ(TOperatorFacilities::IsOpeUnrestricted(), c.unrestricted);
    }
}

TEST(DataModuleXstr, ColourAndOtherKeys)
{
    // The key match ignores case, since color finds COLOR. COLOR comes back as an int, other keys
    // as strings, and a missing key as an empty string.
    const std::string text = "NAME=北\r\nCOLOR=255\r\n";
    EXPECT_EQ(std::get<std::int32_t>(TDM::GetXstrValue(text, "color")), 255);
    EXPECT_EQ(std::get<std::string>(TDM::GetXstrValue(text, "NAME")), "北");
    EXPECT_EQ(std::get<std::string>(TDM::GetXstrValue(text, "MISSING")), "");
    // Empty text, a missing COLOR key, and an empty, zero, negative or non-numeric colour all fall
    // back to 16756608.
    for (const char* none : {"", "NAME=x", "COLOR=", "COLOR=0", "COLOR=-5", "COLOR=red"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(std::get<std::int32_t>(TDM::GetXstrValue(none, "COLOR")), 16756608);
    }
}

TEST_F(DataModuleFacilitiesTest, RightsFollowTheUsualFacilityAndTheLicences)
{
    // HasOpeDefSisetu needs both a usual-facility row and a licence for that facility.
    // IsAllSisetuPermitted needs a licence for each facility in SISETUMST, here 01 and 02.
    EXPECT_FALSE(DM->Facilities.HasOpeDefSisetu());
    EXPECT_FALSE(DM->Facilities.IsAllSisetuPermitted(Operator));
    Exec("INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (100020, '01')");
    EXPECT_FALSE(DM->Facilities.HasOpeDefSisetu()) << "a usual facility without any licence";
    License("01");
    EXPECT_TRUE(DM->Facilities.HasOpeDefSisetu());
    EXPECT_FALSE(DM->Facilities.IsAllSisetuPermitted(Operator)) << "one facility is missing";
    License("02");
    EXPECT_TRUE(DM->Facilities.IsAllSisetuPermitted(Operator));
    EXPECT_FALSE(DM->Facilities.IsAllSisetuPermitted(20)) << "the login number alone holds no licence";

    // The unrestricted and data without facility management pass at once.
    Exec("DELETE FROM OPLICENSE");
    Exec("DELETE FROM OPDEFSISETU");
    // Level 9 passes both checks with no rows at all. SITEN 0 then passes IsAllSisetuPermitted
    // even at level 1.
    SystemDef.JOBLEVEL = 9;
    EXPECT_TRUE(DM->Facilities.HasOpeDefSisetu());
    EXPECT_TRUE(DM->Facilities.IsAllSisetuPermitted(Operator));
    SystemDef.JOBLEVEL = 1;
    AccInf.SITEN = 0;
    EXPECT_TRUE(DM->Facilities.IsAllSisetuPermitted(Operator));
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DataModuleFacilitiesTest, UsualFacilityOfGeneralData)
{
    // Restricted: the operator's own row.
    Exec("INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (100020, '02')");
    // Besides returning the name, the call fills FacilityCode, its copy, the business kind and the
    // colour. In general data, facility 02's MB_JIGYOU of 4 still yields business kind 1, and its
    // empty XSTR gives the fallback colour.
    EXPECT_EQ(DM->Facilities.GetOpeDefSisetu(), "北支店");
    EXPECT_EQ(SystemDef.FacilityCode, "02");
    EXPECT_EQ(SystemDef.FacilityCodeCopy, "02");
    EXPECT_EQ(SystemDef.FacilityBusinessKind, 1);
    EXPECT_EQ(SystemDef.FacilityColor, 16756608);

    // Unrestricted: the lowest facility code.
    SystemDef.JIMUSHO = 1;
    EXPECT_EQ(DM->Facilities.GetOpeDefSisetu(), "本店");
    EXPECT_EQ(SystemDef.FacilityCode, "01");
    EXPECT_EQ(SystemDef.FacilityColor, 255);

    // Without facility management: the company itself, code " ".
    AccInf.SITEN = 0;
    // With SITEN 0 the name comes from ACCDEF1.SHOUGOU and the code becomes a single blank.
    Exec("UPDATE ACCDEF1 SET SHOUGOU = '山田商事'");
    EXPECT_EQ(DM->Facilities.GetOpeDefSisetu(), "山田商事");
    EXPECT_EQ(SystemDef.FacilityCode, " ");
    EXPECT_EQ(SystemDef.FacilityColor, 16756608);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
}

TEST_F(DataModuleFacilitiesTest, UsualFacilityOfMedicalData)
{
    Open(dbtest::DataKind::Medical);
    // The head office 00 row is added after opening, through its own attachment.
    Exec("INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU, XSTR) VALUES ('00', '法人本部', 1, '')");
    // Restricted without a row of his own: the head office "00".
    EXPECT_EQ(DM->Facilities.GetOpeDefSisetu(), "法人本部");
    EXPECT_EQ(SystemDef.FacilityCode, "00");
    EXPECT_EQ(SystemDef.FacilityBusinessKind, 1);
    // Once the operator has a row of his own, it wins over 00. In medical data the business kind
    // follows MB_JIGYOU: 4 for 02 here, and 8 for 01 below.
    Exec("INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (100020, '02')");
    EXPECT_EQ(DM->Facilities.GetOpeDefSisetu(), "北支店");
    EXPECT_EQ(SystemDef.FacilityBusinessKind, 4);

    // Unrestricted: the lowest code but "00".
    SystemDef.JOBLEVEL = 9;
    EXPECT_EQ(DM->Facilities.GetOpeDefSisetu(), "本店");
    EXPECT_EQ(SystemDef.FacilityBusinessKind, 8);
    EXPECT_TRUE(messages_.shown.empty());

    // Medical data without facility management is damaged data.
    AccInf.SITEN = 0;
    // FacilityCode is set beforehand so the test can show that the failing call leaves it
    // unchanged.
    SystemDef.FacilityCode = "01";
    EXPECT_EQ(DM->Facilities.GetOpeDefSisetu(), "");
    ASSERT_EQ(messages_.shown.size(), 1u);
    // rfind at position 0 checks that the message starts with the failure text, followed by the
    // detail text.
    EXPECT_EQ(messages_.shown[0].Text.rfind("通常使用するデータ（本・支店）の取得に失敗しました。\r\r[詳細情報]\r"
                                            "このデータは医療法人データですが、施設管理がおこなわれていません。",
                                            0),
              0u)
        << messages_.shown[0].Text;
    EXPECT_EQ(SystemDef.FacilityCode, "01");
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
}

TEST_F(DataModuleFacilitiesTest, FacilityListErrorsAreReportedAndPassedOn)
{
    // Dropping OPLICENSE makes the facility list query fail. Unlike the journal counts, this error
    // is both shown as a message and thrown.
    Exec("DROP TABLE OPLICENSE");
    EXPECT_THROW(DM->Facilities.IsAllSisetuPermitted(Operator), db::FbError);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text.rfind("支店リストの取得に失敗しました。", 0), 0u);
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
}

}  // namespace
