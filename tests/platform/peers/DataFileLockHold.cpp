// data-file-lock-hold FILE
//
// Takes the lock on the data file FILE (DataFileLock.h) and prints "held",
// "busy" (another process holds it) or "none" (the file cannot be opened).
// It keeps the lock until its standard input ends or it is killed.

#include "platform/DataFileLock.h"

#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: data-file-lock-hold FILE\n");
        return 2;
    }
    try {
        const std::optional<platform::DataFileLock> lock = platform::DataFileLock::Take(argv[1]);
        std::printf("%s\n", !lock ? "busy" : lock->Held() ? "held" : "none");
        std::fflush(stdout);
        char buf[256];
        while (read(STDIN_FILENO, buf, sizeof buf) > 0) {
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "data-file-lock-hold: %s\n", e.what());
        return 1;
    }
}
