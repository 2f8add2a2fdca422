/*
 * Defines the program-wide switches, all starting at 0 or false, and the version records in their
 * default state.
 */
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/VersionRecords.h"

std::uint8_t ConnectionMode = 0;
std::uint8_t ProgramKind = 0;
std::uint8_t EditionFlag = 0;
std::uint8_t TerminalSolutionKind = 0;
bool AppTerminating = false;

std::string DataVersionText;
TVersionNumbers DataVersionNumbers;
TVersionTextRec ReceiveMinVersion;
TVersionTextRec CommVersion;
