/*
 * Holds the one installed IDataModuleChecks pointer, which it does not own, and hands it out to
 * callers.
 */
#include "foundation/data/DataModuleChecks.h"

namespace {
IDataModuleChecks* installedChecks = nullptr;
}

void SetDataModuleChecks(IDataModuleChecks* checks)
{
    installedChecks = checks;
}

IDataModuleChecks* DataModuleChecks()
{
    return installedChecks;
}
