/*
 * Reads the received data's version into the session and runs import steps so that a failing step
 * is logged once, as error -100 with its own text, and its exception still reaches the caller.
 */
#include "comm/cashbook/ImportSession.h"

#include "foundation/text/VersionUtils.h"

#include <exception>

std::string TCashBookImportSession::ReceivedVersionText() const
{
    return VersionToText(Major, Minor1, Minor2);
}

void TCashBookImportSession::ReadReceivedVersion()
{
    // Descending order puts the newest version first, so only the first row is read: rows 5.2.0
    // and 6.0.1 give 6.0.1. With no rows the three fields keep their values.
    db::Query query = OnReceived(
        "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION "
        "ORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC");
    query.Open();
    if (query.Eof())
        return;
    Major = query.FieldByName("MAJOR").AsInteger();
    Minor1 = query.FieldByName("MINOR1").AsInteger();
    Minor2 = query.FieldByName("MINOR2").AsInteger();
}

void RunImportStep(TCashBookImportSession& session, const std::string& failureText, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        session.Add(SyoriKindError, -100, failureText + "原因: " + e.what());
        throw;
    }
}
