/*
 * Checks how the workstation name is chosen from the connection mode: modes 0 and 1 take the
 * computer name, or PCNAME-ERROR when it is empty, and mode 2 takes the Windows user name, or
 * ANONYMOUS when that is empty. The second test reaches the same choice through GetPCName, which
 * reads ConnectionMode, SystemDef.WinUserName and the computer-name environment variable, and puts
 * all three back afterwards.
 */
#include "foundation/program/WorkstationName.h"

#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(GetPCName, ChoosesByConnectionMode)
{
    EXPECT_EQ(ChoosePCName(0, "user", "Kaikei-PC01"), "Kaikei-PC01");
    EXPECT_EQ(ChoosePCName(1, "user", "Kaikei-PC01"), "Kaikei-PC01");
    EXPECT_EQ(ChoosePCName(0, "user", ""), "PCNAME-ERROR");
    EXPECT_EQ(ChoosePCName(2, "yamada", "Kaikei-PC01"), "yamada");
    EXPECT_EQ(ChoosePCName(2, "", "Kaikei-PC01"), "ANONYMOUS");
}

TEST(GetPCName, ReadsTheGlobals)
{
    const char* saved = std::getenv("LEDRIX_COMPUTERNAME");
    const std::string savedValue = saved ? saved : "";
    ::setenv("LEDRIX_COMPUTERNAME", "Kaikei-PC01", 1);
    const std::uint8_t savedMode = ConnectionMode;
    const std::string savedUser = SystemDef.WinUserName;

    ConnectionMode = 0;
    SystemDef.WinUserName = "yamada";
    EXPECT_EQ(GetPCName(), "Kaikei-PC01");
    ConnectionMode = 2;
    EXPECT_EQ(GetPCName(), "yamada");
    SystemDef.WinUserName.clear();
    EXPECT_EQ(GetPCName(), "ANONYMOUS");

    ConnectionMode = savedMode;
    SystemDef.WinUserName = savedUser;
    if (saved)
        ::setenv("LEDRIX_COMPUTERNAME", savedValue.c_str(), 1);
    else
        ::unsetenv("LEDRIX_COMPUTERNAME");
}

}  // namespace
