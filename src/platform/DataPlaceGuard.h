#pragma once
// Whether a folder may stand as a data folder. The steps that write,
// replace or remove a data folder's contents work on the whole folder (a
// paste empties it, a delete removes it), so a folder that is the file
// system's root, or one of the places the user, the program or the system
// keeps other things in, or a folder holding such a place, must never be
// taken for one: registered there by mistake, the first step would take
// everything in it.
//
// The guarded places come from the caller as values (the user's home
// folder, the data root, the system folder, the program's folders, the
// work folder). A folder is refused when it is one of them or holds one;
// a folder inside one is not: data folders lie inside the data root, and a
// receive's work copy inside the work folder.
//
// "Is" and "holds" are judged twice. By the paths, after links, "." and
// ".." and doubled or closing "/" are resolved, so a link to the home
// folder is the home folder. And by identity, the device and inode of the
// folder against those of each place and of each of the place's parents:
// a bind mount or a second mount of the same file system is another path
// to the same folder, which no comparison of paths can see.
//
// The system's own folders are guarded whatever the caller passes:
// - the file system's root;
// - the folders of the installed system and the kernel (/bin, /boot, /dev,
//   /etc, /lib and its kin, /proc, /sbin, /sys, /usr): nothing at or
//   inside them is data, nor a folder mounted from inside them (a bind
//   mount of /etc/ssl elsewhere: the mount's root within its file system
//   says where it comes from, see MountSource.h);
// - the folders where the system keeps the files of others (/home, /media,
//   /mnt, /opt, /root, /run, /srv, /tmp, /var and the folders of /var): a
//   data folder may lie below them (a share under /srv, a stick under
//   /media, a test's folder under /tmp) but may not be one of them.
//
// An empty folder name is refused; empty places are skipped.

#include <string>
#include <vector>

bool MayHoldData(const std::string& folder, const std::vector<std::string>& guardedPlaces);

// Whether the folder is one of the places or holds one, judged by path and
// by identity as above; empty places are skipped, and an empty folder
// holds nothing.
bool HoldsAnyOf(const std::string& folder, const std::vector<std::string>& places);
