#pragma once
// How the data-file operations report a failure: a database error through
// HandleIBError with its location, anything else through ShowErrorMessage,
// both with the operation's message.

#include <exception>

void ReportDataFileError(const std::exception& e, const char* location, const char* message);
