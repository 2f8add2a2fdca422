// The share step's rules as the wizard's flows apply them, against a
// recording screen and a cloud-share transfer of the test's own: which data
// sets go to the cloud-share transfer and what its answers make of the step,
// and which share-server steps have nothing to do before any window opens.

#include "app/flow/ShareStep.h"

#include "RecordingWizardScreen.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using flowtest::RecordingWizardScreen;

// Answers every transfer with one code and counts the calls by direction.
struct TransferLog {
    int made = 0;
    std::vector<std::string> calls;
};

class AnsweringTransfer final : public ICloudShareTransfer {
public:
    AnsweringTransfer(TransferLog& log, std::int32_t answer) : log_(log), answer_(answer) {}
    std::int32_t ReceiveCloudShareData(const std::string& folder, std::int32_t automatic, std::int32_t) override
    {
        log_.calls.push_back("receive " + folder + " " + std::to_string(automatic));
        return answer_;
    }
    std::int32_t SendCloudShareData(const std::string& folder, const std::string&, std::int32_t automatic) override
    {
        log_.calls.push_back("send " + folder + " " + std::to_string(automatic));
        return answer_;
    }

private:
    TransferLog& log_;
    std::int32_t answer_;
};

// The program state the share step reads, put back after each test.
class ShareStepTest : public testing::Test {
protected:
    void SetUp() override
    {
        SystemDef.DataDir = "/data/A001";
        AccInf.CLOUD_LINE = 1;
        ConnectionMode = 0;
        EditionFlag = 0;
    }
    void TearDown() override
    {
        SystemDef = savedSystem_;
        AccInf = savedAccInf_;
        ConnectionMode = savedMode_;
        EditionFlag = savedEdition_;
    }

    TWizardShareStep::TCloudShareMaker Maker(std::int32_t answer)
    {
        return [this, answer] {
            ++log.made;
            return std::make_unique<AnsweringTransfer>(log, answer);
        };
    }

    RecordingWizardScreen screen;
    RecordingMessagePresenter messages;
    TransferLog log;

private:
    const TSystemDef savedSystem_ = SystemDef;
    const TACCINF savedAccInf_ = AccInf;
    const std::uint8_t savedMode_ = ConnectionMode;
    const std::uint8_t savedEdition_ = EditionFlag;
};

struct CloudCase {
    const char* label;
    std::uint8_t edition;
    std::uint8_t mode;
    std::int32_t cloudLine;
    std::int32_t answer;
    bool send;
    TShareResult expected;
    // The transfer made and asked (the receive or the send of the folder).
    bool asked;
};

void PrintTo(const CloudCase& c, std::ostream* os)
{
    *os << c.label;
}

class CloudShareStepTest : public ShareStepTest, public testing::WithParamInterface<CloudCase> {};

TEST_P(CloudShareStepTest, AnswersOneToNineStopAndOnlyCloudLinesAreAsked)
{
    const CloudCase& c = GetParam();
    EditionFlag = c.edition;
    ConnectionMode = c.mode;
    AccInf.CLOUD_LINE = c.cloudLine;
    TWizardShareStep step(screen, Maker(c.answer));
    EXPECT_EQ(step.CloudShareStep(c.send), c.expected);
    if (c.asked)
        EXPECT_EQ(log.calls, std::vector<std::string>{std::string(c.send ? "send" : "receive") + " /data/A001 1"});
    else
        EXPECT_TRUE(log.calls.empty());
    // The transfer shows its own progress: the form's window stays shut.
    EXPECT_TRUE(screen.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloudShareStepTest,
    testing::Values(CloudCase{"ReceiveGoesOnWithZero", 0, 0, 1, 0, false, TShareResult::GoOn, true},
                    CloudCase{"ReceiveStopsWithOne", 0, 0, 1, 1, false, TShareResult::Stopped, true},
                    CloudCase{"SendStopsWithNine", 0, 0, 1, 9, true, TShareResult::Stopped, true},
                    CloudCase{"TenIsNoStop", 0, 0, 1, 10, true, TShareResult::GoOn, true},
                    CloudCase{"NegativeIsNoStop", 0, 1, 1, -1, false, TShareResult::GoOn, true},
                    CloudCase{"NoCloudLine", 0, 0, 0, 1, false, TShareResult::GoOn, false},
                    CloudCase{"ServerBasedModeHasNoCloudShare", 0, 2, 1, 1, true, TShareResult::GoOn, false},
                    CloudCase{"EditionWithoutCommunication", 1, 0, 1, 1, false, TShareResult::GoOn, false}),
    [](const testing::TestParamInfo<CloudCase>& info) { return std::string(info.param.label); });

TEST_F(ShareStepTest, TheTransferIsMadeOnFirstNeedAndKept)
{
    TWizardShareStep step(screen, Maker(0));
    AccInf.CLOUD_LINE = 0;
    step.CloudShareStep(false);
    AccInf.CLOUD_LINE = 1;
    step.CloudShareStep(false);
    step.CloudShareStep(true);
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"receive /data/A001 1", "send /data/A001 1"}));
}

TEST_F(ShareStepTest, WithoutDataCommunicationEveryDataSetGoesOn)
{
    TWizardShareStep step(screen, {});
    EXPECT_EQ(step.CloudShareStep(false), TShareResult::GoOn);
    EXPECT_EQ(step.CloudShareStep(true), TShareResult::GoOn);
}

struct ShareServerCase {
    const char* label;
    std::uint8_t mode;
    const char* folder;
    std::int32_t damaged;
    std::int32_t autoShare;
    // Receive and the take wait are decided before the data list too (not
    // so in stand-alone mode with a folder: the list says).
    bool receiveDecided;
    TShareResult store;
};

void PrintTo(const ShareServerCase& c, std::ostream* os)
{
    *os << c.label;
}

class ShareServerStepTest : public ShareStepTest, public testing::WithParamInterface<ShareServerCase> {};

// The cases decided before the data list is read: nothing is shown and no
// progress window opens.
TEST_P(ShareServerStepTest, StepsWithNothingToDoShowNothing)
{
    const ShareServerCase& c = GetParam();
    ConnectionMode = c.mode;
    SystemDef.DataDir = c.folder;
    SystemDef.DataDamaged = c.damaged;
    SystemDef.AutoShareData = c.autoShare;
    TWizardShareStep step(screen, {});
    EXPECT_EQ(step.StoreSharedData(), c.store);
    if (c.receiveDecided) {
        EXPECT_EQ(step.ReceiveSharedData(c.autoShare), TShareResult::GoOn);
        EXPECT_FALSE(step.AwaitsShareTake(c.folder));
    }
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShareServerStepTest,
    testing::Values(ShareServerCase{"ClientServerMode", 1, "/data/A001", 0, 1, true, TShareResult::GoOn},
                    ShareServerCase{"ServerBasedMode", 2, "/data/A001", 0, 1, true, TShareResult::GoOn},
                    ShareServerCase{"NoFolder", 0, "", 0, 1, true, TShareResult::GoOn},
                    // Damaged data never goes back to the share.
                    ShareServerCase{"DamagedDataIsNotStored", 0, "/data/A001", 1, 1, false, TShareResult::Stopped},
                    ShareServerCase{"NoAutomaticSharing", 0, "/data/A001", 0, 0, false, TShareResult::GoOn}),
    [](const testing::TestParamInfo<ShareServerCase>& info) { return std::string(info.param.label); });

// The progress window is closed however the work inside it ends.
TEST(ProgressScopeTest, ClosesTheWindowWhenTheWorkThrows)
{
    RecordingWizardScreen screen;
    try {
        const TProgressScope progress(screen, "接続中", "会計データに接続中です…");
        throw std::runtime_error("lost");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"open 接続中 / 会計データに接続中です…", "close"}));
    EXPECT_EQ(screen.open, 0);
}

}  // namespace
