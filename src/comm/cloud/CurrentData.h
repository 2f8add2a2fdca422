#pragma once
// The company data a cloud-share operation connects while it works: the
// program keeps one open data set, and only the screen that owns it may
// open and close it. The operations ask for it here and take the facts of
// the data just opened as a value.

#include <string>

#include "comm/cloud/OpenDataFacts.h"

namespace comm {

class TCurrentData {
public:
    virtual ~TCurrentData() = default;

    // The cloud-share kinds work on the data of this folder, with the
    // cloud-share backup name.
    virtual void UseCloudData(const std::string& path) = 0;
    // Connects the data of the current data path (a failure has shown its
    // message) and answers the facts of the data then open.
    virtual TOpenDataFacts Connect() = 0;
    // Closes it; false when it could not be closed.
    virtual bool Disconnect() = 0;
    // A restore over the data changes the data list: what it left pending
    // there is made lasting before the receive goes on.
    virtual void CommitDataListChanges() = 0;
};

}  // namespace comm
