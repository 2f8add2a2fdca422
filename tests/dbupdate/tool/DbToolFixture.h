#pragma once
// The database tool as a user runs it: the built program started as a
// child in the tests' Firebird root, logged in as the tests' user, its
// error output kept for the test to read.

#include "platform/ChildProcess.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dbtooltest {

class DbToolTest : public dbtest::FirebirdTest {
protected:
    // The tool's exit code; the tool is LEDRIX_DBTOOL unless tool names
    // another copy of it. A run that does not end within the bound is
    // killed and the test fails naming it.
    int RunTool(std::vector<std::string> arguments, const std::filesystem::path& tool = LEDRIX_DBTOOL) const
    {
        return RunToolUnder({}, std::move(arguments), tool);
    }
    // The same, run by a wrapper command that ends by running the command
    // line it is given after its own words.
    int RunToolUnder(std::vector<std::string> wrapper, std::vector<std::string> arguments,
                     const std::filesystem::path& tool = LEDRIX_DBTOOL) const
    {
        arguments.insert(arguments.begin(), tool.string());
        arguments.insert(arguments.begin(), wrapper.begin(), wrapper.end());
        proc::ChildOptions options;
        options.SetEnv("FIREBIRD", dbtest::TestFirebird::Get().Root().string());
        dbtest::SetTestLogin(options);
        if (!registry_.empty())
            options.SetEnv("LEDRIX_REGISTRY_DIR", registry_.string());
        options.stderrTarget = proc::OutputTarget::ToFile((folder_ / "stderr.txt").string());
        return testsupport::RunBounded(arguments, options).code;
    }
    std::string Errors() const
    {
        std::ifstream in(folder_ / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path registry_;
};

}  // namespace dbtooltest
