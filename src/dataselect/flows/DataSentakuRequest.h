#pragma once
// What the caller of the selection screen asks for: the kind of work and,
// for carrying data out and back, which way and through which folder.

#include <cstdint>
#include <string>

struct TDataSentakuRequest {
    // 0 choose the data to work on, 1 the same at the program's start, 2 an
    // empty place for new data, 3 choose only (the wizard), 4 an empty
    // place, 5 carry data out (save) or back (restore).
    std::uint8_t SyoriType = 0;
    // Kind 5: 0 save the chosen data into BackupFolder, 1 restore the
    // backup there into the chosen place.
    std::uint8_t CarryMode = 0;
    std::string BackupFolder;

    // The kinds that look for an empty place rather than for data.
    bool WantsEmptyPlace() const { return SyoriType == 2 || SyoriType == 4; }
};
