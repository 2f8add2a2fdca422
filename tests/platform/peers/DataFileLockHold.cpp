// data-file-lock-hold FILE [PROGRAM ARGS...]
//
// Takes the lock on the data file FILE (DataFileLock.h) and prints "held",
// "busy" (another process holds it) or "none" (the file cannot be opened);
// with PROGRAM it then starts that program as a child, as the program
// starts its database tools, and prints "child <pid>". It keeps the lock
// until its standard input ends or it is killed.

#include "platform/DataFileLock.h"

#include <cstdio>
#include <exception>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: data-file-lock-hold FILE [PROGRAM ARGS...]\n");
        return 2;
    }
    try {
        const std::optional<platform::DataFileLock> lock = platform::DataFileLock::Take(argv[1]);
        std::printf("%s\n", !lock ? "busy" : lock->Held() ? "held" : "none");
        if (argc > 2) {
            pid_t child = 0;
            if (posix_spawn(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
                std::fprintf(stderr, "data-file-lock-hold: cannot start %s\n", argv[2]);
                return 1;
            }
            std::printf("child %d\n", static_cast<int>(child));
        }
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
