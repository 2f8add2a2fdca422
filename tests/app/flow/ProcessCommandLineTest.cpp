/*
 * Checks how ReadProcessCommandLine sorts the program's arguments: none, or anything not starting
 * with "--process", is NotProcess; "--process" followed by a name is a Call, and the arguments
 * after the name become its parameter lines. Any malformed part makes the whole line Bad, keeping
 * no name and no lines. ProcessParamText joins the kept lines with carriage returns so each case
 * compares one string.
 */
#include "app/flow/ProcessCommandLine.h"

#include <gtest/gtest.h>

namespace {

// The arguments in, and the kind, name and joined parameter text expected out.
struct ProcessLineCase {
    const char* label;
    std::vector<std::string> arguments;
    TProcessArguments kind;
    std::string name;
    std::string paramText;
};

void PrintTo(const ProcessLineCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProcessCommandLineTest : public testing::TestWithParam<ProcessLineCase> {};

TEST_P(ProcessCommandLineTest, ReadsTheNameAndLinesOrRefuses)
{
    const ProcessLineCase& c = GetParam();
    const TProcessCommandLine line = ReadProcessCommandLine(c.arguments);
    EXPECT_EQ(line.Kind, c.kind);
    EXPECT_EQ(line.ProcessName, c.name);
    EXPECT_EQ(ProcessParamText(line.Params), c.paramText);
}

// Parameter lines are kept as they stand, a second "=" staying in the value and an empty value
// allowed; a missing or empty name, a line without "=", a line with nothing before "=", or a line
// holding a line break each make the whole line Bad.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProcessCommandLineTest,
    testing::Values(
        ProcessLineCase{"TheWizardsOwnLine", {"1234,1025,3,/tmp/ug.xml"}, TProcessArguments::NotProcess, "", ""},
        ProcessLineCase{"NoArgument", {}, TProcessArguments::NotProcess, "", ""},
        ProcessLineCase{"NameOnly", {"--process", "QvTusinSettei"}, TProcessArguments::Call, "QvTusinSettei", ""},
        ProcessLineCase{"LinesAsTheyStand",
                        {"--process", "QvDataTusin", "SyoriType=1", "Note=a=b", "Empty="},
                        TProcessArguments::Call,
                        "QvDataTusin",
                        "SyoriType=1\rNote=a=b\rEmpty="},
        ProcessLineCase{"NoName", {"--process"}, TProcessArguments::Bad, "", ""},
        ProcessLineCase{"EmptyName", {"--process", ""}, TProcessArguments::Bad, "", ""},
        ProcessLineCase{"LineWithoutEquals", {"--process", "QvDataTusin", "SyoriType"}, TProcessArguments::Bad, "", ""},
        ProcessLineCase{"LineWithoutName", {"--process", "QvDataTusin", "=1"}, TProcessArguments::Bad, "", ""},
        ProcessLineCase{"LineBreakInALine",
                        {"--process", "QvDataTusin", "SyoriType=1\nFormStyle=0"},
                        TProcessArguments::Bad,
                        "",
                        ""}),
    [](const testing::TestParamInfo<ProcessLineCase>& info) { return std::string(info.param.label); });

}  // namespace
