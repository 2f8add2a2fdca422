#pragma once
// Whether a folder may stand as a data folder. The steps that write,
// replace or remove a data folder's contents work on the whole folder (a
// paste empties it, a delete removes it), so a folder that is the file
// system's root, or one of the places the user or the program keeps other
// things in, or a folder holding such a place, must never be taken for
// one: registered there by mistake, the first step would take everything
// in it.
//
// The guarded places come from the caller as values (the user's home
// folder, the data root, the system folder, the program's folders, the
// work folder). A folder is refused when it is one of them or holds one;
// a folder inside one is not: data folders lie inside the data root, and a
// receive's work copy inside the work folder. Both sides are compared
// after links, "." and ".." and doubled or closing "/" are resolved, so a
// link to the home folder is the home folder. An empty folder name is
// refused; empty places are skipped.

#include <string>
#include <vector>

bool MayHoldData(const std::string& folder, const std::vector<std::string>& guardedPlaces);
