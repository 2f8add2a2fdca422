#pragma once
// The system database of the data-list tests with a company data set in
// data/0001 chosen as the current data, the data module's services
// installed, and the accounting information put back after each test.

#include "dataselect/DataListStoreFixture.h"

#include "dataselect/DataListAccess.h"
#include "foundation/data/AccInf.h"

#include <filesystem>

namespace commtest {

class CompanyDataTest : public datalisttest::DataListStoreTest {
protected:
    void SetUp() override
    {
        DataListStoreTest::SetUp();
        std::filesystem::create_directories(Data());
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Data() / "qhacc.fdb");
        SystemDef.DataDir = Data().string();
        InstallDataModuleServices(*DM);
        savedAccInf_ = AccInf;
    }
    void TearDown() override
    {
        if (DM && DM->IBDatabaseDAT.Connected())
            DM->fnAccDatDisConnected(Data().string(), false, false);
        AccInf = savedAccInf_;
        DataListStoreTest::TearDown();
    }
    std::filesystem::path Data() const { return folder_ / "data" / "0001"; }

private:
    TACCINF savedAccInf_;
};

}  // namespace commtest
