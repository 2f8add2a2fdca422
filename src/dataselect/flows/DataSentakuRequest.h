#pragma once
// What the caller of the selection screen asks for: the kind of work and,
// for carrying data out and back, which way and through which folder.

#include "dataselect/flows/SyoriType.h"

#include <cstdint>
#include <string>

struct TDataSentakuRequest {
    TSyoriType SyoriType = TSyoriType::Choose;
    // Kind Carry: 0 save the chosen data into BackupFolder, 1 restore the
    // backup there into the chosen place.
    std::uint8_t CarryMode = 0;
    std::string BackupFolder;

    bool WantsEmptyPlace() const { return ::WantsEmptyPlace(SyoriType); }
};
