#pragma once
// How the program reaches its databases. The values are the numbers the
// program's settings and the data information hold; the program keeps its
// mode of the moment as that number, code below the screens takes this type.

#include <cstdint>

namespace db {

enum class ConnectionMode : std::uint8_t {
    StandAlone = 0,    // every database through the embedded engine
    ClientServer = 1,  // a Firebird server reached by its host name
    ServerBased = 2,   // server-based: the data folders are the server's
};

constexpr std::uint8_t ModeNumber(ConnectionMode mode) noexcept
{
    return static_cast<std::uint8_t>(mode);
}

}  // namespace db
