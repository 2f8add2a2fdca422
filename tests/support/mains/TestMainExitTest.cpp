// A test executable's main must never lose its cases' failures: ctest reads
// the exit code, so a main that ended with 0 over a failed case would land
// the fault and whatever stood beside it. Each real main runs one failing
// case here and must end with gtest's failure code.

#include "platform/PeerProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <ostream>
#include <string>

namespace {

struct MainCase {
    const char* main;
    const char* probe;
};

void PrintTo(const MainCase& c, std::ostream* os)
{
    *os << c.main;
}

class TestMainExitTest : public ::testing::TestWithParam<MainCase> {};

TEST_P(TestMainExitTest, AFailedCaseEndsTheProcessWithTheFailureCode)
{
    testing_support::PeerProcess probe(GetParam().probe, {});
    probe.CloseInput();
    std::string output;
    while (const std::optional<std::string> line = probe.ReadLine(std::chrono::seconds(60)))
        output += *line + "\n";
    const int status = probe.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "the probe did not end by itself (status " << status << ")";
    EXPECT_EQ(1, WEXITSTATUS(status)) << "the case failed, the process said otherwise";
    EXPECT_NE(std::string::npos, output.find("FailingCase.FailsAsPlanted")) << "the probe ran no case";
}

INSTANTIATE_TEST_SUITE_P(Mains, TestMainExitTest,
                         ::testing::Values(MainCase{"engine", FAILING_CASE_ENGINE_MAIN},
                                           MainCase{"widget", FAILING_CASE_WIDGET_MAIN}),
                         [](const ::testing::TestParamInfo<MainCase>& info) { return std::string(info.param.main); });

}  // namespace
