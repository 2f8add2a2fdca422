#pragma once
// The words for the user when the close of company data could not set its
// folder free again: which file could not be written and why, and what
// becomes of the "in use" state it keeps. The data itself is closed and
// whole; only its information file still says that this operator uses it.

#include "platform/IniFile.h"

#include <string>

std::string InUseLeftText(const IniFileError& error);
