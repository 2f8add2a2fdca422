#pragma once
// What the selection screen's flows ask of the program around them: the
// facts of the moment, the changes a flow makes to the program's choice of
// data, the verdict the program's data check leaves behind, and a run of
// the selection screen over this computer's own list, the folders and
// files of the data places, the connection to company data and the
// operator's rights to the program's jobs. The screen answers from the
// program's state and applies the changes there; a test answers from
// values of its own.

#include "dataselect/CompanyDataLink.h"
#include "dataselect/flows/DataSentakuFacts.h"
#include "dataselect/DataServerFiles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class IDataSentakuProgram {
public:
    virtual ~IDataSentakuProgram() = default;

    // The program's facts now.
    virtual TDataSentakuFacts Facts() const = 0;

    // The program works on this data from now on (its folder and the path
    // it is registered under).
    virtual void ChooseData(const std::string& path, const std::string& registeredPath) = 0;
    // The empty place chosen for new data, as the caller reads it:
    // "PATH1=<folder>\rPATH2=<registered path>".
    virtual void ChooseEmptyPlace(const std::string& selectPaths) = 0;

    // The data check reports damage beside its answer; a read of a folder
    // that ran it tells from this whether the failure was damage. Forget
    // clears the verdict before such a read.
    virtual bool DataCheckFoundDamage() const = 0;
    virtual void ForgetDataDamage() = 0;

    // Runs the selection screen over this computer's own list in the
    // carrying kind ("Backup" saves the chosen data into backupFolder,
    // "Restore" restores the backup there), the program switched to this
    // computer for the run and back to the server after it however it
    // ends. Its result (1 when the step went through); nullopt when this
    // computer's list or the server's could not be connected again.
    virtual std::optional<std::int32_t> RunOnThisComputer(const std::string& carryMode,
                                                          const std::string& backupFolder) = 0;

    // The folders and files of the data places in that connection mode.
    virtual std::unique_ptr<IDataServerFiles> ServerFiles(db::ConnectionMode mode) = 0;
    // The program's connection to company data.
    virtual ICompanyDataLink& CompanyData() = 0;
    // Whether the operator may run the program's job (its menu job id and
    // the option it is started with).
    virtual bool MayRunJob(const std::string& jobId, const std::string& option) = 0;
};
