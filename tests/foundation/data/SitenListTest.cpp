/*
 * Tests TSitenList, which builds the choosable list of whole company, facility groups and
 * facilities for company data. The list is filtered by the Kinds flags, by the operator's licences
 * in OPLICENSE, by data type and by business kind. SetUp connects the company data from
 * CompanyFolderTest and fills it with four facilities, 00 to 03, and two groups. It licenses the
 * clerk 10002 for 00, 01 and 02, sets AccInf, and installs OperatorChecks, which TearDown removes
 * again. Build sets Kinds and refreshes for an operator code, where -1 means none. It checks that
 * Count matches Lines and returns the lines.
 */
#include "foundation/data/SitenList.h"

#include "foundation/CompanyFolderTest.h"

#include "foundation/data/AccInf.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModuleChecks.h"
#include "platform/db/JoinedTransaction.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Only IsOpeUnrestricted varies. GetXstrColor returns 255 for the exact XSTR "COLOR=255" and 1 for
// anything else, which gives facility 01 its colour.
struct OperatorChecks final : IDataModuleChecks {
    bool IsOpeUnrestricted() override { return unrestricted; }
    bool HasOpeDefSisetu() override { return true; }
    bool InputDataPassword() override { return true; }
    std::int32_t GetYukouSiwakeCount(const std::string&) override { return 0; }
    std::int32_t GetSiwakeCount(const std::string&, std::int32_t& valid, std::int32_t& changed) override
    {
        valid = changed = 0;
        return 0;
    }
    std::int32_t GetXstrColor(const std::string& settings) override { return settings == "COLOR=255" ? 255 : 1; }
    bool unrestricted = false;
};

constexpr std::int32_t Clerk = 10002;

// Three facilities in two groups; the clerk is permitted 01 and 02 only.
class SitenListTest : public CompanyFolderTest {
protected:
    void SetUp() override
    {
        CompanyFolderTest::SetUp();
        ASSERT_TRUE(DM->fnAccDatConnected("", data_, false));
        // Facility 02's name holds a double quote for the quoted-line checks, and facility 00
        // belongs to no group. Each statement is committed on its own through Run.
        for (const char* sql : {
                 "UPDATE ACCDEF1 SET SITEN=1, SHOUGOU='株式会社テスト' WHERE REC=1",
                 "INSERT INTO SISETUMST (SCODE, SNAME, BUMEX, MB_JIGYOU, XSTR) VALUES ('00', '本部', 0, 8, '')",
                 "INSERT INTO SISETUMST (SCODE, SNAME, BUMEX, MB_JIGYOU, XSTR) VALUES ('01', '本店', 0, 8, "
                 "'COLOR=255')",
                 "INSERT INTO SISETUMST (SCODE, SNAME, BUMEX, MB_JIGYOU, XSTR) VALUES ('02', '支\"店', 1, 4, '')",
                 "INSERT INTO SISETUMST (SCODE, SNAME, BUMEX, MB_JIGYOU, XSTR) VALUES ('03', '出張所', 1, 2, '')",
                 "INSERT INTO SISETUGROUP (GCODE, GNAME) VALUES ('G1', '東')",
                 "INSERT INTO SISETUGROUP (GCODE, GNAME) VALUES ('G2', '西')",
                 "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('G1', '01')",
                 "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('G1', '02')",
                 "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('G2', '03')",
                 "INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (10002, '00')",
                 "INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (10002, '01')",
                 "INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (10002, '02')",
             })
            Run(sql);
        AccInf = TACCINF{};
        AccInf.SITEN = 1;
        AccInf.DATATYPE = 1;
        AccInf.SHOUGOU = "株式会社テスト";
        SetDataModuleChecks(&checks_);
    }
    void TearDown() override
    {
        SetDataModuleChecks(nullptr);
        AccInf = TACCINF{};
        CompanyFolderTest::TearDown();
    }
    void Run(const std::string& sql)
    {
        // The statement runs on the module's company transaction through the joined transaction
        // and is committed there.
        db::JoinedTransaction transaction(DM->IBTransactionDAT);
        db::Query(DM->IBDatabaseDAT, DM->IBTransactionDAT, sql).ExecSQL();
        transaction.Commit();
    }
    static std::vector<std::string> Build(TSitenList& list, std::uint8_t kinds, std::int32_t op)
    {
        list.Kinds = kinds;
        list.RefreshSitenList(op);
        EXPECT_EQ(list.Count, static_cast<std::int32_t>(list.Lines.size()));
        return list.Lines;
    }
    using Lines = std::vector<std::string>;

    OperatorChecks checks_;
};

TEST_F(SitenListTest, GeneralDataLimitedToTheOperator)
{
    TSitenList list;
    // With no operator, the list holds the whole entity, both groups and all four facilities.
    EXPECT_EQ(Build(list, SitenKindWhole | SitenKindGroups | SitenKindFacilities, -1),
              (Lines{"法人全体", "(G1):東", "(G2):西", "00:本部", "01:本店", "02:支\"店", "03:出張所"}));
    // Items[4] is facility 01.
    EXPECT_EQ(list.Items[4].Color, 255);
    EXPECT_EQ(list.Items[4].JigyouKind, 1);
    // Not every facility: no whole entity, and no group with a facility missing.
    EXPECT_EQ(Build(list, SitenKindWhole | SitenKindGroups | SitenKindFacilities, Clerk),
              (Lines{"(G1):東", "00:本部", "01:本店", "02:支\"店"}));
    EXPECT_EQ(list.OpeCode, Clerk);
    // Of the BUMEX 1 facilities 02 and 03, only 02 is licensed to the clerk.
    EXPECT_EQ(Build(list, SitenKindDepartmentFacilities, Clerk), (Lines{"02:支\"店"}));
    EXPECT_EQ(list.Items[0].Kind, 3);

    // A quoted line has tab-separated quoted fields. For a group these are "(G1)", the code and
    // the name; for a facility the middle field is empty. The double quote in 02's name becomes a
    // single quote.
    list.QuotedLines = 1;
    EXPECT_EQ(Build(list, SitenKindWhole | SitenKindGroups | SitenKindFacilities, Clerk)[0],
              "\"(G1)\"\t\"G1\"\t\"東\"");
    // Lines[3] is facility 02, after G1, 00 and 01.
    EXPECT_EQ(list.Lines[3], "\"02\"\t\"\"\t\"支'店\"");

    // The same facilities for the clerk as for everybody once 03 is his too.
    Run("INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (10002, '03')");
    list.QuotedLines = 0;
    // With 03 licensed, the whole entity and G2 come back.
    EXPECT_EQ(Build(list, SitenKindWhole | SitenKindGroups, Clerk), (Lines{"法人全体", "(G1):東", "(G2):西"}));

    // An unrestricted operator sees everything whatever was asked.
    Run("DELETE FROM OPLICENSE");
    checks_.unrestricted = true;
    // An unrestricted operator gets all four facilities even with no licences left, and OpeCode
    // goes back to -1.
    EXPECT_EQ(Build(list, SitenKindFacilities, Clerk).size(), 4u);
    EXPECT_EQ(list.OpeCode, -1);
}

TEST_F(SitenListTest, DataWithoutFacilitiesOffersTheCompany)
{
    // With SITEN 0, the single entry is AccInf.SHOUGOU, its Bumex comes from AccInf.BUMON and its
    // code is a blank. Indexes out of range give "".
    AccInf.SITEN = 0;
    AccInf.BUMON = 1;
    TSitenList list;
    EXPECT_EQ(Build(list, SitenKindFacilities, Clerk), (Lines{"株式会社テスト"}));
    EXPECT_EQ(list.Items[0].Bumex, 1);
    EXPECT_EQ(list.GetSitenCode(0), " ");
    EXPECT_EQ(list.GetSitenCode(-1), "");
    EXPECT_EQ(list.GetSitenCode(list.Count), "");
    EXPECT_EQ(Build(list, SitenKindWhole | SitenKindGroups | SitenKindFacilities, Clerk), (Lines{"株式会社テスト"}));
}

TEST_F(SitenListTest, MedicalDataOffersWhollyPermittedBusinessKinds)
{
    AccInf.DATATYPE = 3;
    AccInf.MedicalChart = 1;
    TSitenList list;
    // With DATATYPE 3 and MedicalChart set, business-kind entries come before the groups. G1 is
    // then Items[3], with Kind 5.
    EXPECT_EQ(Build(list, SitenKindGroups, -1),
              (Lines{"病院・診療所", "老人保健施設", "指定訪問看護", "(G1):東", "(G2):西"}));
    EXPECT_EQ(list.Items[1].JigyouKind, 4);
    EXPECT_EQ(list.Items[3].Kind, 5);
    // Facility 03 (business kind 2) is not the clerk's; "00" never counts.
    EXPECT_EQ(Build(list, SitenKindGroups, Clerk), (Lines{"病院・診療所", "老人保健施設", "(G1):東"}));
    // IncludeCode00 0 drops 00 from the facilities.
    list.IncludeCode00 = 0;
    EXPECT_EQ(Build(list, SitenKindFacilities, Clerk), (Lines{"01:本店", "02:支\"店"}));
    EXPECT_EQ(list.Items[1].JigyouKind, 4);
    // JigyouFilter 8 keeps only 00 and 01, the two facilities with MB_JIGYOU 8.
    list.JigyouFilter = 8;
    list.IncludeCode00 = 1;
    EXPECT_EQ(Build(list, SitenKindFacilities, -1), (Lines{"00:本部", "01:本店"}));
}

TEST_F(SitenListTest, UseRightNeedsEveryFacility)
{
    // The company data is disconnected first, and the check below leaves it disconnected.
    ASSERT_TRUE(DM->fnAccDatDisConnected(data_, false, false));
    SystemDef.OPCODE = Clerk;
    TDataInfomation info;
    // The clerk lacks 03, so the right is denied. Exactly one message is shown, compared up to its
    // first carriage return.
    EXPECT_FALSE(info.IsDataSiyouKengen(data_));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text.substr(0, messages_.shown[0].Text.find('\r')),
              "このデータを扱う権限がありません、他のデータを選択して下さい。");
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());

    ASSERT_TRUE(DM->fnAccDatConnected("", data_, false));
    Run("INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (10002, '03')");
    ASSERT_TRUE(DM->fnAccDatDisConnected(data_, false, false));
    // Once 03 is licensed, the right is granted with no new message. A folder with no data answers
    // true.
    EXPECT_TRUE(info.IsDataSiyouKengen(data_));
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(info.IsDataSiyouKengen((folder_ / "none").string()));
}

}  // namespace
