#pragma once
// One database step whose failure the user is told of, in the program's
// two ways of telling: a database error through HandleIBError, any other
// through ShowErrorMessage.

#include "foundation/errors/ErrorHandling.h"

#include <exception>
#include <string>

// Runs work and answers true; when it throws, a database error goes to
// HandleIBError under location and message, any other to ShowErrorMessage
// as an error, and the answer is false. Work ends whatever it started
// before the failure is shown.
template <typename Work>
bool RunReported(const std::string& location, const std::string& message, Work&& work)
{
    try {
        work();
        return true;
    } catch (const db::FbError& error) {
        HandleIBError(error, location, message);
    } catch (const std::exception& error) {
        ShowErrorMessage(message, error.what(), TMsgDlgType::mtError);
    }
    return false;
}
