#pragma once
// Adding an empty data area to the list of the server modes: a new folder
// name under the current data place, registered as a blank row. The
// screen asks for the name (offering NextFolderName) and hands it to Run.

#include "dataselect/flows/DataSentakuContext.h"

#include <string>

inline constexpr std::size_t MaxDataListRows = 2000;

class TDataAreaAdd final {
public:
    explicit TDataAreaAdd(TDataSentakuContext& context) : ctx_(context) {}

    // False after telling the operator that the list is full.
    bool MayAdd();
    // "%.4d" of the next data folder number.
    std::string NextFolderName();
    // The blank row registered (and the list read again), or false after
    // telling the operator why not.
    bool Run(const std::string& name);

private:
    TDataSentakuContext& ctx_;
};
