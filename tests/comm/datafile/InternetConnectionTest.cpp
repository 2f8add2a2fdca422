// The network check before the service's login page opens: connected,
// offline (the warning) and a state that cannot be read (silent).

#include "comm/datafile/InternetConnection.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>

namespace {

TEST(InternetConnectionTest, OnlineIsOneOfflineWarnsAndAnUnreadableStateIsSilentZero)
{
    struct Case {
        const char* Name;
        std::function<bool()> State;
        int Result;
        const char* Message;  // empty: nothing shown
    };
    const Case cases[] = {
        {"connected", [] { return true; }, 1, ""},
        {"offline", [] { return false; }, 0, "インターネットに接続されていません。"},
        {"unreadable", []() -> bool { throw std::system_error(std::make_error_code(std::errc::too_many_files_open)); },
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh recorder, so shown holds only that case's messages.
        RecordingMessagePresenter messages;
        // Only a reader answering true gives 1; an exception from the reader gives 0 with no
        // message at all, while false gives 0 with one warning carrying only an OK button.
        EXPECT_EQ(c.Result, comm::CheckInternetConnection(c.State));
        if (*c.Message == '\0') {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(1u, messages.shown.size());
            EXPECT_EQ(c.Message, messages.shown[0].Text);
            EXPECT_EQ(TMsgDlgType::mtWarning, messages.shown[0].Type);
            EXPECT_EQ(std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK}, messages.shown[0].Buttons);
        }
    }
}

}  // namespace
