#pragma once
// A settings file that could not be read, in the operator's words: what the
// system refused (no right to read it, a folder in its place) or where its
// text stops being text (a line that is not Shift-JIS, a NUL byte), so that
// the operator knows whether to fix the file's rights or its contents.

#include "platform/IniFile.h"

#include <string>

// One sentence, without a line break, for the failed read.
std::string IniReadFailureCause(const IniFileError& error);
