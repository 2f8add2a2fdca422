#pragma once
// Whether this computer is on a network, as the Windows call that answers
// "connected" for a LAN does: some interface other than loopback is up and
// carries an address (IPv4 or IPv6). It says nothing about whether a
// particular server answers; a machine with only loopback is offline.
//
// Throws std::system_error when the interfaces cannot be listed.

bool InternetGetConnectedState();
