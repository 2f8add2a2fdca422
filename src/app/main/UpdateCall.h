#pragma once
// Company data of an older version brought up to the version this program
// converts, in a program of its own: the program's start steps (application
// information, environment, data module, logon), then the update dialog
// (dbupdate/screens/TDbUpdateBox.h) over the company data of one folder,
// with its consent, safety copy and restore after a failure, then the
// logoff. The dialog's own reconnect rewrites the folder's information file
// and its data-list row, so a registered row carries the new version
// afterwards and the wizard's data selection offers it.
//
// Data at the program's version, newer data and a folder without company
// data are named in a message; nothing is changed.

#include <cstdint>
#include <string>

class QWidget;

inline constexpr const char* UpdateOption = "--update";

// The data is at the version the program converts (updated by this call or
// already before it).
inline constexpr std::int32_t UpdateDataCurrent = 0;
// It is not: the dialog was closed without a run, or the run was refused
// or failed (the data is then as it was), or the data is newer or missing.
inline constexpr std::int32_t UpdateDataNotCurrent = 1;

struct TUpdateCall {
    std::string DataFolder;   // the company data's folder as the data list names it
    std::string ProgramPath;  // the program file; AppInfo.ini sits beside it
};

// UpdateDataCurrent or UpdateDataNotCurrent; ProcessNotStarted (-1) when
// the start or the logon failed. host is the window the logon box stands
// over; it is never shown.
std::int32_t RunUpdateCall(const TUpdateCall& call, QWidget& host);

// What the command prints for a refused command line.
inline constexpr const char* UpdateUsageText = "usage: varimon-rendo --update <data folder>\n";
