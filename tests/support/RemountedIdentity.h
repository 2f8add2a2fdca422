#pragma once
// Identities as a journal recorded them before the data's file system came
// back under another device number (a remount, the next boot), for the
// tests of what a recovery still recognises.

#include "foundation/files/FileIdentity.h"

namespace steptest {

// The same object, its file system now under another device.
inline TFileIdentity OnAnotherDevice(TFileIdentity id)
{
    id.Device += 1;
    return id;
}

// The same, as a journal written before identities named their file system
// (or a folder's birth time).
inline TFileIdentity OnAnotherDeviceWithoutFileSystem(TFileIdentity id)
{
    id.FileSystem = 0;
    id.BornNs = -1;
    return OnAnotherDevice(id);
}

// The same, on a file system whose id is its device number (XFS): the id
// recorded is the one its device then gave, as FileSystemOf reads it.
inline TFileIdentity OnAnotherDeviceWhoseIdIsItsNumber(TFileIdentity id)
{
    id = OnAnotherDevice(id);
    id.FileSystem = id.Device << 32;
    return id;
}

// Another object on that device: its inode differs.
inline TFileIdentity AnotherInodeOnAnotherDevice(TFileIdentity id)
{
    id.Inode += 1;
    return OnAnotherDevice(id);
}

}  // namespace steptest
