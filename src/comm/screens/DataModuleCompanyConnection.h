#pragma once
// The program's connection to the open company data (the data module's
// company database) lent to the cash-book import.

#include "comm/cashbook/CompanyDataConnection.h"

class TDataModuleCompanyConnection final : public TCompanyDataConnection {
public:
    db::Database& Database() override;
    bool InUseElsewhere(const std::string& host, const std::string& folder) override;
    bool Connect(const std::string& host, const std::string& folder) override;
    void Disconnect(const std::string& folder) override;
};
