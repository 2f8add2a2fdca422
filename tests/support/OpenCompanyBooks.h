#pragma once
// The open company as the program hands it down once data is open, for
// tests that open a company database through the data module and fill the
// records of the open data themselves: made anew at each call from what the
// records hold then, so that what a test set before a load is what the
// load sees.

#include "foundation/companydata/OpenCompany.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/SystemDef.h"

namespace testsupport {

// The company of the open data; valid until the next call.
inline const TOpenCompany& OpenCompany()
{
    static TOpenCompany company;
    company = OpenCompanyOfOpenData(AccInf, SystemDef);
    return company;
}

// The company with the data module's connection to its database.
inline TCompanyBooks OpenBooks()
{
    return TCompanyBooks{DM->IBDatabaseDAT, OpenCompany()};
}

}  // namespace testsupport
