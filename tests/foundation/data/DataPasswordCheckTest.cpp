/*
 * Checks the data password prompt loop. SetUp sets a known password and program kind 0, and
 * installs a prompt callback that answers from a script. Each case then calls
 * TDataPasswordCheck::InputDataPassword and compares both the result and the attempt numbers that
 * the prompt was called with. TearDown removes the prompt and restores both globals from copies
 * taken when the fixture was built.
 */
#include "foundation/data/DataPasswordCheck.h"

#include "foundation/data/AccInf.h"
#include "foundation/hooks/DataPasswordPrompt.h"
#include "foundation/program/ProgramGlobals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Answers the prompt from a script and records the attempts it was asked.
class DataModulePasswordTest : public testing::Test {
protected:
    void SetUp() override
    {
        AccInf.DataPassword = "Ab12";
        ProgramKind = 0;
        // The lambda takes answers from the front of the script. Once the script runs out it
        // answers nullopt, so an unplanned extra attempt reads as a cancel.
        SetDataPasswordPrompt([this](int attempt) -> std::optional<std::string> {
            attempts.push_back(attempt);
            if (answers.empty())
                return std::nullopt;
            std::optional<std::string> answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    void TearDown() override
    {
        // The prompt is cleared because the lambda captures this and must not outlive the fixture.
        SetDataPasswordPrompt({});
        AccInf = savedInfo_;
        ProgramKind = savedKind_;
    }

    std::vector<std::optional<std::string>> answers;
    std::vector<int> attempts;

private:
    // These copies are made when the fixture is built, before SetUp changes the globals, so
    // TearDown puts back the values from before the test.
    const TACCINF savedInfo_ = AccInf;
    const std::uint8_t savedKind_ = ProgramKind;
};

TEST_F(DataModulePasswordTest, ThreeTriesWithBlanksTrimmed)
{
    struct Case {
        const char* label;
        std::vector<std::optional<std::string>> answers;
        bool known;
        std::vector<int> attempts;
    };
    // The blanks case shows that leading and trailing blanks are trimmed. The three-wrong case
    // shows that a fourth attempt is never made, and that ab12 does not match Ab12.
    const std::vector<Case> cases = {
        {"first", {"Ab12"}, true, {1}},
        {"second, with blanks", {"x", "\xE3\x80\x80 Ab12 "}, true, {1, 2}},
        {"third", {"x", "y", "Ab12"}, true, {1, 2, 3}},
        {"three wrong", {"x", "ab12", "Ab1"}, false, {1, 2, 3}},
        {"cancelled", {"x", std::nullopt}, false, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        answers = c.answers;
        attempts.clear();
        EXPECT_EQ(TDataPasswordCheck::InputDataPassword(), c.known);
        EXPECT_EQ(attempts, c.attempts);
    }
}

TEST_F(DataModulePasswordTest, NotAskedWithoutPasswordOrForOtherPrograms)
{
    // Kinds 1 and 3 pass, and kind 2 with an empty password passes too. The empty attempts list
    // shows that none of these reached the prompt.
    for (const std::uint8_t kind : {1, 3}) {
        ProgramKind = kind;
        EXPECT_TRUE(TDataPasswordCheck::InputDataPassword());
    }
    ProgramKind = 2;
    AccInf.DataPassword.clear();
    EXPECT_TRUE(TDataPasswordCheck::InputDataPassword());
    EXPECT_TRUE(attempts.empty());

    // Nobody to ask: the password is not known.
    AccInf.DataPassword = "Ab12";
    // With a password set but no prompt, the check fails rather than passing.
    SetDataPasswordPrompt({});
    EXPECT_FALSE(TDataPasswordCheck::InputDataPassword());
}

}  // namespace
