// The main of a test executable: the tests, then the end of the process
// with their result as its exit code.
//
// A test process starts the embedded engine, whose shutdown at exit takes
// mutexes in the shared memory of the process's Firebird root that a
// process killed in that root may have left locked (platform/db/
// EngineEnd.h); a plain return from main would then wait for ever after the
// last test had passed. Executables that need more before their tests (the
// Qt application object) have a main of their own that ends the same way.

#include "platform/db/EngineEnd.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    db::EndProcess(RUN_ALL_TESTS());
}
