/*
 * One process-wide loader lives in a function-local static; ReloadAccInfo calls it, or answers
 * false when it is empty.
 */
#include "foundation/companydata/AccInfoLoader.h"

#include <utility>

namespace {

TAccInfoLoader& Loader()
{
    static TAccInfoLoader loader;
    return loader;
}

}  // namespace

void SetAccInfoLoader(TAccInfoLoader loader)
{
    Loader() = std::move(loader);
}

bool ReloadAccInfo()
{
    return Loader() ? Loader()() : false;
}
