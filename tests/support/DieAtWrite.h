#pragma once
// In a peer process that stands for a program killed part-way: the kill at
// a named write, seen from a thread that watches the file.

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

namespace steptest {

// Dies once a file that was not there holds written bytes.
inline void DieWhenWritten(const std::string& file)
{
    std::thread([file] {
        for (;;) {
            struct stat now {};
            if (::stat(file.c_str(), &now) == 0 && now.st_size > 0)
                ::raise(SIGKILL);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }).detach();
}

}  // namespace steptest
