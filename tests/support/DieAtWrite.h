#pragma once
// In a peer process that stands for a program killed part-way: the kill at
// a named write, seen from a thread that watches the file.

#include <signal.h>
#include <sys/stat.h>

#include "platform/HeldTemporary.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// Dies once a file named name holds written bytes in folder or in a folder
// inside it (one a step names at random), wherever the step writes it.
inline void DieWhenWrittenIn(const std::string& folder, const std::string& name)
{
    std::thread([folder, name] {
        for (;;) {
            std::vector<std::filesystem::path> files{std::filesystem::path(folder) / name};
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
                files.push_back(entry.path() / name);
            for (const std::filesystem::path& file : files) {
                struct stat now {};
                if (::stat(file.c_str(), &now) == 0 && now.st_size > 0)
                    ::raise(SIGKILL);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }).detach();
}

// Dies once a temporary of this program's own in folder holds more than
// bytes (its name is random, so the folder is watched; a rewritten
// information file's temporary stays below it).
inline void DieWhenOwnTemporaryWritten(const std::string& folder, off_t bytes)
{
    std::thread([folder, bytes] {
        for (;;) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                struct stat now {};
                if (platform::IsOwnTemporaryName(entry.path().filename().string()) &&
                    ::stat(entry.path().c_str(), &now) == 0 && now.st_size > bytes)
                    ::raise(SIGKILL);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }).detach();
}

}  // namespace steptest
