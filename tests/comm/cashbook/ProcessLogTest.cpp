/*
 * Checks TZorvathSyoriLog: which item's code Result picks, and the CP932 files WriteSyoriLogFile
 * writes in quoted-comma and tab-separated form.
 */
#include "comm/cashbook/ProcessLog.h"

#include "platform/Cp932.h"
#include "platform/db/FirebirdServerFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

TEST(ProcessLogTest, TheResultIsTheFirstErrorElseTheSuccessElseTheLastItem)
{
    struct Case {
        std::vector<std::pair<std::uint8_t, std::int32_t>> items;
        std::int32_t result;
    };
    // Traced: no items gives 0. A lone warning 201 gives 201. Warning 101 then success 1 gives 1.
    // Success then error -100 gives -100, so an error wins even after a success. Errors -106 then
    // -103 give the first, -106.
    const std::vector<Case> cases = {
        {{}, 0},
        {{{SyoriKindWarning, 201}}, 201},
        {{{SyoriKindWarning, 101}, {SyoriKindInformation, 1}}, 1},
        {{{SyoriKindInformation, 1}, {SyoriKindError, -100}}, -100},  // an error after the success
        {{{SyoriKindError, -106}, {SyoriKindError, -103}}, -106},
    };
    for (const Case& c : cases) {
        TZorvathSyoriLog log;
        for (auto [kind, code] : c.items)
            log.Add({"CashBookLoader", kind, code, ""});
        EXPECT_EQ(c.result, log.Result());
    }
}

TEST(ProcessLogTest, TheLogFileHoldsOneQuotedRecordAndAnEmptyLinePerItem)
{
    TZorvathSyoriLog log;
    log.Add({"CashBookLoader", SyoriKindWarning, 201, "残高の違い"});
    log.Add({"CashBookLoader", SyoriKindInformation, 1, "成功"});
    const auto folder = dbtest::TestFirebird::Get().NewWorkFolder("processlog");
    const std::string csv = (folder / "log.csv").string();
    const std::string txt = (folder / "log.txt").string();
    // true writes each field single-quoted and comma-ended, false tab-ended. The kind is written
    // as its word, and each record is followed by CRLF and an empty CRLF line.
    WriteSyoriLogFile(csv, log, true);
    WriteSyoriLogFile(txt, log, false);
    // The files are CP932, so they are turned into UTF-8 before comparing with the literals.
    EXPECT_EQ("'警告','201','残高の違い',\r\n\r\n'情報','1','成功',\r\n\r\n",
              cp932::ToUtf8(dbtest::ReadWholeFile(csv)));
    EXPECT_EQ("警告\t201\t残高の違い\t\r\n\r\n情報\t1\t成功\t\r\n\r\n", cp932::ToUtf8(dbtest::ReadWholeFile(txt)));
}

}  // namespace
