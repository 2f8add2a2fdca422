// The facts of an area the cloud-share operations decide by: the same
// stamp to the second, an area without a stamp, and the in-use message.

#include "comm/cloud/AreaUse.h"
#include "comm/cloud/CloudMessages.h"

#include <gtest/gtest.h>

using namespace comm;

namespace {

TEST(AreaUseTest, StampsAreTheSameToTheSecond)
{
    const TDateTime stamp = EncodeDate(2025, 6, 7) + EncodeTime(8, 9, 10, 0);
    EXPECT_TRUE(SameStamp(stamp, stamp + 0.4 / 86400.0));
    EXPECT_TRUE(SameStamp(stamp, stamp - 0.4 / 86400.0));
    EXPECT_FALSE(SameStamp(stamp, stamp + 1.0 / 86400.0));
}

TEST(AreaUseTest, OnlyAFullValidTimeIsAnAreaStamp)
{
    const struct {
        const char* sent;
        bool valid;
    } cases[] = {{"2025/06/07 08:09:10", true},
                 {"0000/00/00 00:00:00", false},
                 {"2025/06/0", false},
                 {"", false},
                 {"2025/13/07 08:09:10", false}};
    for (const auto& c : cases) {
        TRelayAreaRecord area;
        area.SentAtFull = c.sent;
        TDateTime stamp = 0;
        EXPECT_EQ(c.valid, AreaStamp(area, stamp)) << c.sent;
        if (c.valid) {
            EXPECT_TRUE(SameStamp(EncodeDate(2025, 6, 7) + EncodeTime(8, 9, 10, 0), stamp));
        }
    }
}

TEST(AreaUseTest, TheInUseMessageNamesTheRecordedOperatorAndComputer)
{
    const struct {
        const char* user;
        const char* expected;
    } cases[] = {
        {"", "現在使用中のため削除できません。 "},
        {"  07営業 花子",
         "現在使用中のため削除できません。\r\nオペレータコード: [ 7 ]\r\nオペレータ名:     [ 営業 花子 ]\r\n"
         "コンピュータ名:   [ PC-B ]"},
        // A code that is no number is left out; the name stays.
        {"    経理",
         "現在使用中のため削除できません。\r\nオペレータコード: [  ]\r\nオペレータ名:     [ 経理 ]\r\n"
         "コンピュータ名:   [ PC-B ]"},
        {"ab12経理",
         "現在使用中のため削除できません。\r\nオペレータコード: [  ]\r\nオペレータ名:     [ 経理 ]\r\n"
         "コンピュータ名:   [ PC-B ]"},
    };
    for (const auto& c : cases) {
        TRelayAreaRecord area;
        area.AreaStatus = "2";
        area.AreaUser = c.user;
        area.AreaPcName = "PC-B";
        EXPECT_EQ(c.expected, InUseMessage(area, cloud::kInUseDeletion)) << c.user;
    }
}

}  // namespace
