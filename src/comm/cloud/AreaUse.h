#pragma once
// Facts of a cloud-share area the operations decide by: whether the local
// copy's stamp is the area's, and who holds an area in use.

#include <string>

#include "comm/relay/RelayServerInfo.h"
#include "platform/DateTime.h"

namespace comm {

// Stamps are equal when they name the same second: the database keeps
// fractions of a second that the server's stamp never has.
bool SameStamp(TDateTime a, TDateTime b);

// The area's stamp ("YYYY/MM/DD hh:mm:ss") as a date-time; false when the
// area has none (it starts "0000", is shorter than 10 characters or is no
// valid time).
bool AreaStamp(const TRelayAreaRecord& area, TDateTime& stamp);

// The message for an area in use: head followed by a blank when nobody is
// recorded, otherwise head with the recorded operator's code and name and
// the computer.
std::string InUseMessage(const TRelayAreaRecord& area, const char* head);

}  // namespace comm
