// One case that fails, with the engine started as every database test
// starts it: run through a test executable's real main, the process must
// end with gtest's failure code, whatever way the main ends the engine.

#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <exception>

TEST(FailingCase, FailsAsPlanted)
{
    db::Database database;
    try {
        database.Attach("/nonexistent/ledrix-failing-case/qhacc.fdb", "SYSDBA", "none");
    } catch (const std::exception&) {
        // The engine is started now; the attach itself was never to succeed.
    }
    ADD_FAILURE() << "the failure the main must not lose";
}
