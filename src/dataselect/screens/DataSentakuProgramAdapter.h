#pragma once
// The program around the selection screen as its flows ask for it
// (IDataSentakuProgram): the facts read from the program's settings and
// connection of the moment, the choice of data written back there, the
// data check's verdict the data-check hook leaves in the settings, the
// nested selection screen over this computer's list for carrying data, and
// the data module's file operations, company connection and job rights.

#include "dataselect/flows/DataSentakuProgram.h"
#include "dataselect/flows/GassanDataCtl.h"
#include "dataselect/screens/DataModuleLinks.h"

class TDataSentakuProgramAdapter final : public IDataSentakuProgram {
public:
    TDataSentakuFacts Facts() const override;
    void ChooseData(const std::string& path, const std::string& registeredPath) override;
    void ChooseEmptyPlace(const std::string& selectPaths) override;
    bool DataCheckFoundDamage() const override;
    void ForgetDataDamage() override;
    std::optional<std::int32_t> RunOnThisComputer(const std::string& carryMode,
                                                  const std::string& backupFolder) override;
    std::unique_ptr<IDataServerFiles> ServerFiles(db::ConnectionMode mode) override;
    ICompanyDataLink& CompanyData() override { return company_; }
    bool MayRunJob(const std::string& jobId, const std::string& option) override;

private:
    TDataModuleCompanyLink company_;
};

// The facts of the program's settings and connection now.
TDataSentakuFacts ProgramDataSentakuFacts();
// The program's connection mode now.
db::ConnectionMode ProgramConnectionMode();

// Reads the open merged data's facts through the program's accounting
// information.
std::optional<TGassanDataFacts> ProgramGassanDataFacts();
