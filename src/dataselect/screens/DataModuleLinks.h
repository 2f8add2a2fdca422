#pragma once
// The data module's server file operations and company connection as the
// selection screen hands them to its flows. While the program has no data
// module (a screen shown before the start-up made it) nothing is done: the
// file operations give false, the server cannot be asked, nothing is
// connected and the data check passes the data, as the flows did on their
// own before.

#include "dataselect/CompanyDataLink.h"
#include "dataselect/DataServerFiles.h"
#include "platform/db/ConnectionMode.h"

class TDataModuleServerFiles final : public IDataServerFiles {
public:
    explicit TDataModuleServerFiles(db::ConnectionMode mode) : mode_(db::ModeNumber(mode)) {}

    bool FileExists(const std::string& path) override;
    bool DirExists(const std::string& path) override;
    bool MkDir(const std::string& path) override;
    bool RmDir(const std::string& path) override;
    bool FileDelete(const std::string& path) override;
    bool FileCopy(const std::string& source, const std::string& target) override;
    bool FileMove(const std::string& source, const std::string& target) override;
    std::optional<bool> AskFileExists(const std::string& path) override;

private:
    std::uint8_t mode_;
};

class TDataModuleCompanyLink final : public ICompanyDataLink {
public:
    bool Connect(const std::string& host, const std::string& folder, bool markInUse) override;
    bool Disconnect(const std::string& folder, bool refreshInfo, bool refreshList) override;
    bool Connected() const override;
    db::Database& Database() override;
    bool Drop(const std::string& host, const std::string& folder) override;
    TDamagedDrop DropDamaged(const std::string& host, const std::string& folder) override;
    std::int32_t DataCheck(const std::string& host, const std::string& folder, std::int32_t mode, bool force) override;
};
