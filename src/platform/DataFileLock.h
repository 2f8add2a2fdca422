#pragma once
// The lock that proves which process has a company data file attached.
//
// The engine's own marks do not reach another installation: each program's
// engine keeps its lock tables under its own Firebird root, so two programs
// with different roots (two users or two containers on one computer) attach
// one file without knowing of each other, and both write it. While the
// program has company data attached it therefore holds a lock on the data
// file itself that any process can test: an open-file-description lock
// (fcntl F_OFD_SETLK), a write lock over the whole file. The engine locks the
// file with flock(), which on Linux never meets an fcntl lock, so the lock
// does not stand in the way of the program's own engine.
//
// An open-file-description lock rather than a classic POSIX one: a classic
// lock goes as soon as any descriptor of the file closes in the process (the
// engine opens and closes the file as it likes). This one lives until its own
// descriptor closes: at the release, or when the process ends however it
// ends, so a killed program leaves no lock behind. The descriptor is closed
// on exec, so no child program keeps it.
//
// Such locks conflict even between two descriptions within one process, so
// the process keeps a record of the files (device and inode) it holds: a
// second hold of the same file shares the first's lock, and this process's
// own test answers "held here".
//
// A lock on a file covers one inode, while the data is a place: a step that
// restores, rebuilds or receives the data writes another file at the data
// file's name, and what it sets aside comes back as another file again. So
// the hold of a data file holds its folder as well, the place where any
// file at that name stands: a whole-folder flock() on the folder's own
// descriptor, kept in the same record. Another program's hold of the folder
// refuses a hold of any file in it, whichever inode stands there now. (The
// engine never locks folders, so this meets nothing of its own.) A folder
// keeps its lock when it is renamed, so a folder a step made and holds is
// held at the place it is moved to.

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform {

enum class DataFileHolder {
    Nobody,         // free, or no file to hold
    ThisProcess,    // held by this process
    AnotherProcess  // held by another process
};

class DataFileLock final {
public:
    // Holds nothing.
    DataFileLock() noexcept = default;

    // Takes the lock on file and on its folder, or shares this process's
    // hold of them; empty when another process holds either. A missing file
    // in a folder that stands holds the folder alone, so that the file a
    // step is about to put there is held from the moment it exists; where
    // neither can be opened the lock holds nothing (Held() false): the
    // attach after it finds the file missing or unreadable itself and says
    // why. A file this process
    // may only read is held by a read lock, which a test sees all the same.
    // Throws std::system_error when the file system cannot lock.
    static std::optional<DataFileLock> Take(const std::string& file);
    // Who holds the lock on file or on its folder now; Nobody where neither
    // can be opened. Throws std::system_error when the file system cannot
    // tell.
    static DataFileHolder Test(const std::string& file);

    // Gives this hold up; the lock goes with the process's last hold of the
    // file.
    ~DataFileLock();
    DataFileLock(DataFileLock&& other) noexcept;
    DataFileLock& operator=(DataFileLock&& other) noexcept;
    DataFileLock(const DataFileLock&) = delete;
    DataFileLock& operator=(const DataFileLock&) = delete;

    bool Held() const noexcept { return file_.has_value() || folder_.has_value(); }
    void Release() noexcept;

    // A file as the record knows it.
    struct Key {
        dev_t device;
        ino_t inode;
        auto operator<=>(const Key&) const = default;
    };

private:
    std::optional<Key> file_;
    std::optional<Key> folder_;
};

}  // namespace platform
