#pragma once
// An individual's settlement lines move between the sales and cost groups
// and the non-operating ones by the account's master record number.

#include "foundation/companydata/OpenCompany.h"

#include <cstdint>
#include <string>

// The group code after the rules of the code type, each rule seeing the
// result of the one before: the general code type moves "4100" and "6100"
// above record 97 to "7100" and "7200" and "7100" and "7200" below 98 back;
// real estate moves "6100" above 63 to "7200" and "7200" below 64 back;
// agriculture is the general one with 78 and 79. Other code types keep the
// group.
std::string RegroupedForIndividual(std::string group, std::int32_t mstrec, TCodeKind codeType);
