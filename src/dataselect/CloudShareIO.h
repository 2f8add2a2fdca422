#pragma once
// Whether a company data set takes part in cloud sharing: ACCDEF1.CLOUD_LINE
// of its database (0 off, above 0 the cloud-share line), mirrored in
// stand-alone mode into the folder's information file (DATAINFO,
// CLOUD_SHARE 0 or 1). The data folder need not be open: a closed one is
// opened for the call and closed again; an open one stays open.
//
// Data of version 11.0.0 and below has no cloud-share setting: nothing is
// read or written there.
//
// Each call is one unit of work of its own on the data. Errors: a database
// error goes to HandleIBError ("TComCloudShare.ClearSetting"), any other to
// ShowErrorMessage, and the unit is rolled back. SetSetting answers false
// after an error, GetSetting what it had read (0 when nothing).

#include "dataselect/CompanyDataLink.h"
#include "platform/db/ConnectionMode.h"

#include <cstdint>
#include <string>

class TCloudShareIO final {
public:
    // Works on the data the company connection opens; mode: the connection
    // mode, which tells whether the folder's information file mirrors the
    // setting.
    TCloudShareIO(ICompanyDataLink& company, db::ConnectionMode mode) : company_(company), mode_(mode) {}
    TCloudShareIO(const TCloudShareIO&) = delete;
    TCloudShareIO& operator=(const TCloudShareIO&) = delete;

    // host: the database server name, folder: the data folder, as the
    // company connection opens them.
    bool ClearSetting(const std::string& host, const std::string& folder);
    bool SetSetting(const std::string& host, const std::string& folder, std::int32_t value);
    std::int32_t GetSetting(const std::string& host, const std::string& folder);

private:
    // Runs body on the folder's database in a unit of its own with the
    // conventions above; false when it failed (the data too old to carry the
    // setting is no failure: body does not run).
    template <typename Body>
    bool Run(const std::string& host, const std::string& folder, const char* message, Body&& body);

    ICompanyDataLink& company_;
    db::ConnectionMode mode_;
};
