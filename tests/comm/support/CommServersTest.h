#pragma once
// A test suite that shares one set of communication servers (started once
// for the suite, ended after it), with one communication ID known to them.

#include <gtest/gtest.h>

#include "comm/support/CommServers.h"

inline const std::string kServersCommId = "ABCD12345678";

class CommServersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { servers_ = new CommServers({{kServersCommId, "ftp-secret"}}); }
    static void TearDownTestSuite()
    {
        delete servers_;
        servers_ = nullptr;
    }

    static inline CommServers* servers_ = nullptr;
};
