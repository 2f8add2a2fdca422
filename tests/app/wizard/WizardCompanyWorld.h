#pragma once
// The company data as the wizard meets it: the export tests' company
// database, with the program's settings pointing the data module at it and
// the records of the open data as opening it leaves them. The wizard opens
// data at the screens' boundary through the data module, so this world
// sets the program globals it reads and puts them back when it goes.

#include "app/export/CompanyExportSupport.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "support/SavedGlobals.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace wizardtest {

class CompanyWorld : public exporttest::CompanyData {
protected:
    // The data in a new work folder named name, and the data module's
    // connection settings for it.
    void LayOutCompany(const std::string& name)
    {
        CompanyData::LayOutCompany(name);
        SystemDef.USER = dbtest::User;
        SystemDef.PASSWORD = dbtest::Password;
        SystemDef.HOSTNAME.clear();
        SystemDef.LogDir = (folder_ / "log").string();
        std::filesystem::create_directories(SystemDef.LogDir);
        SystemDef.DataDir = dataDir_.string();
        ConnectionMode = 0;
        savedAccInf_ = AccInf;
    }
    void ClearCompany()
    {
        DM.reset();
        AccInf = savedAccInf_;
        ConnectionMode = savedMode_;
    }

    dbtest::SavedGlobals savedGlobals_;
    TACCINF savedAccInf_;
    std::uint8_t savedMode_ = ConnectionMode;
};

}  // namespace wizardtest
