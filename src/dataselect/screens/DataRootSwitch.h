#pragma once
// Moving the program's connection between the data server and this
// computer's own (stand-alone) data list, for the time a data set is
// carried out to this computer or brought back. The nested data-selection
// screen reads the connection globals when it is created, so they are what
// changes: the connection mode, the server, the data root (where the
// system database lies), the data last chosen, the operator's facility
// rights switch and the system database's version.

#include "foundation/text/VersionRecords.h"

#include <cstdint>
#include <string>

// The connection state kept while the program works on the other side.
struct TSavedConnection {
    std::uint8_t Mode = 0;
    std::string Host;
    std::string DataRoot;
    std::string DataPath;
    std::string DataPathRegistered;
    std::int32_t OpeUnrestricted = 0;
    TVersionNumbers SysDbVersion;
};

// kind "backup" keeps the state in saved; "local" points the program at
// this computer's list (stand-alone mode, no server, the stand-alone data
// root, no facility restriction); "server" gives every kept value back.
// "local" throws std::runtime_error with the start-up failure text when
// the application-data folder cannot be found; an unknown kind throws
// std::invalid_argument.
void SwitchDataRoot(const std::string& kind, TSavedConnection& saved);

// Closes the system database and connects it again for the state now set
// (a failure is reported); after a switch to "local" its version is read.
// True when it is connected.
bool ReconnectSystemDb(bool local);

// This computer's data root: the application-data folder for all users,
// the program's home folder and "data". Throws as SwitchDataRoot("local").
std::string StandAloneDataRoot();

// This computer's list for the life of the object: keeps the state of now
// ("backup"), switches to "local" and reconnects when made. Back() switches
// to "server" and reconnects; the destructor does that when Back() was not
// called, so that every way out, an exception among them, leaves the
// server state in place.
class TLocalDataRoot final {
public:
    TLocalDataRoot();
    ~TLocalDataRoot();
    TLocalDataRoot(const TLocalDataRoot&) = delete;
    TLocalDataRoot& operator=(const TLocalDataRoot&) = delete;

    // Whether this computer's list is connected.
    bool Connected() const { return connected_; }
    // True when the server's system database is connected again.
    bool Back();

private:
    TSavedConnection saved_;
    bool connected_ = false;
    bool back_ = false;
};
