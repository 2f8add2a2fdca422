#include "comm/relay/ExceptionReport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct TransferStopped final : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The operator reads the class as the source names it, never the compiler's
// mangled form ("St13runtime_error").
TEST(ExceptionReportTest, NamesTheClassReadablyAfterTheHead)
{
    EXPECT_EQ(comm::ExceptionReport("送信処理中にエラーになりました。\r\n", std::runtime_error("接続が切れました")),
              "送信処理中にエラーになりました。\r\nstd::runtime_error error , with message : 接続が切れました");
    EXPECT_EQ(comm::ExceptionReport("", TransferStopped("x")),
              "(anonymous namespace)::TransferStopped error , with message : x");
}

}  // namespace
