/*
 * Tests that RunAtEdge and AtEdge run a piece of work, answer false when it throws, show the error
 * through the installed presenter and let no exception escape. A RecordingMessagePresenter made at
 * the top of a test is the installed presenter while it lives, so its shown list holds exactly the
 * messages that test caused.
 */
#include "foundation/hooks/EdgeGuard.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include "controlrules/Abort.h"
#include "support/RecordingMessagePresenter.h"

namespace {

TEST(EdgeGuardTest, ErrorsOfTheWorkAreShownAndStopAtTheEdge)
{
    RecordingMessagePresenter messages;
    int ran = 0;
    // Only the first lambda runs to its end, so ran ends at 1 and it alone answers true.
    EXPECT_TRUE(RunAtEdge([&] { ++ran; }));
    EXPECT_FALSE(RunAtEdge([] { throw std::runtime_error("ファイルが見つかりません。"); }));
    EXPECT_FALSE(RunAtEdge([] { throw 42; }));
    EXPECT_FALSE(RunAtEdge([] { throw std::runtime_error(""); }));
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].Text, "ファイルが見つかりません。");
    EXPECT_EQ(messages.shown[0].Type, TMsgDlgType::mtError);
    // A thrown int and a runtime_error with empty text both fall back to UnknownErrorMessage, so
    // two of the three messages carry that text.
    EXPECT_EQ(messages.shown[1].Text, UnknownErrorMessage);
    EXPECT_EQ(messages.shown[2].Text, UnknownErrorMessage);
}

TEST(EdgeGuardTest, AnAbortStopsSilently)
{
    RecordingMessagePresenter messages;
    EXPECT_FALSE(RunAtEdge([] { throw EAbort(); }));
    EXPECT_TRUE(messages.shown.empty());
}

class ThrowingPresenter final : public IMessagePresenter {
public:
    TModalResult Present(const TUserMessage&) override { throw std::runtime_error("no screen"); }
};

TEST(EdgeGuardTest, APresenterThatFailsDoesNotLetTheErrorOut)
{
    ThrowingPresenter presenter;
    IMessagePresenter* previous = MessagePresenter();
    SetMessagePresenter(&presenter);
    // The presenter throws while showing this error; the test holds only if RunAtEdge still
    // answers false and nothing leaves it.
    EXPECT_FALSE(RunAtEdge([] { throw std::runtime_error("x"); }));
    // Puts back the presenter found before, so later tests do not reach the throwing one.
    SetMessagePresenter(previous);
}

}  // namespace

TEST(EdgeGuardTest, AWrappedHandlerTakesTheCallersArgumentsOnlyWhenItWantsThem)
{
    RecordingMessagePresenter messages;
    int row = -1;
    int calls = 0;
    auto withArgs = AtEdge([&](int r, int) { row = r; });
    auto withoutArgs = AtEdge([&] { ++calls; });
    auto failing = AtEdge([](int) { throw std::runtime_error("書き込めません。"); });
    withArgs(3, 4);
    // A handler written without parameters still accepts the caller's argument and drops it; the
    // bare call after it counts too, giving calls 2.
    withoutArgs(static_cast<void*>(nullptr));
    withoutArgs();
    failing(1);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Text, "書き込めません。");
}
