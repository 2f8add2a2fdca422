#pragma once
// A company database for the export's tests: a copy of the corporation
// master built through the project's own updates, journal lines posted
// through the journal table and its triggers, laid out in a work folder of
// its own (CompanyData).
//
// The export takes the open company as a value with a connection to its
// database, so an export test hands it exactly that (CompanyExportTest): a
// connection of the test's own and the facts of the company as opening the
// data would give them. Nothing of the program's records of the open data,
// its settings or its data module is touched, and nothing has to be put
// back afterwards.

#include "ExportTestSupport.h"

#include "dbupdate/CompanyUpdateTestSupport.h"
#include "calctables/AccountCodeTables.h"
#include "foundation/companydata/OpenCompany.h"
#include "platform/DateTime.h"
#include "platform/db/Database.h"
#include "support/RecordingMessagePresenter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace exporttest {

// One side of a journal entry.
struct JournalSide {
    int taishaku;  // 1 debit, 2 credit
    std::string kcode;
    std::string hcode;
    int mnum;
    std::string nuk;  // amounts as decimal text, four places at most
    std::string zei;
    int taxuh;  // 0 none, 1 tax received, 2 tax paid
};

class CompanyData {
protected:
    CompanyData() = default;
    ~CompanyData() = default;
    CompanyData(const CompanyData&) = delete;
    CompanyData& operator=(const CompanyData&) = delete;

    // The data in a new work folder named name.
    void LayOutCompany(const std::string& name)
    {
        folder_ = dbtest::TestFirebird::Get().NewWorkFolder(name);
        dataDir_ = folder_ / "data";
        companytest::CopyCompanyMaster(companytest::CompanyMaster(""), dataDir_);
    }

    std::string DataFile() const { return (dataDir_ / "qhacc.fdb").string(); }

    // Posts the sides in one transaction, numbering them on.
    void Post(const std::vector<JournalSide>& sides)
    {
        schematest::Session s(DataFile());
        for (const JournalSide& side : sides) {
            ++rec_;
            s.Exec(
                "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM,"
                " TAXUH, NUK, ZEI) VALUES (" +
                std::to_string(rec_) + ", " + std::to_string((rec_ + 1) / 2) + ", " + std::to_string((rec_ + 1) / 2) +
                ", 0, " + std::to_string(side.taishaku) + ", ' ', '" + side.kcode + "', '" + side.hcode + "', ' ', " +
                std::to_string(side.mnum) + ", " + std::to_string(side.taxuh) + ", " + side.nuk + ", " + side.zei +
                ")");
        }
    }

    // Commits inside, so that a refused change (a definition still in use is
    // only refused at commit) fails the test instead of passing unseen.
    void Exec(const std::string& sql)
    {
        schematest::Session s(DataFile());
        s.Exec(sql);
        s.Commit();
    }

    // Drops a procedure and, first, every procedure that calls it.
    void DropProcedureAndCallers(const std::string& name)
    {
        std::vector<std::vector<std::string>> callers;
        {
            schematest::Session s(DataFile());
            callers = s.Rows(
                "SELECT DISTINCT TRIM(RDB$DEPENDENT_NAME) FROM RDB$DEPENDENCIES"
                " WHERE RDB$DEPENDED_ON_NAME = '" +
                name + "' AND RDB$DEPENDENT_TYPE = 5 AND RDB$DEPENDENT_NAME <> '" + name + "'");
        }
        for (const auto& caller : callers)
            DropProcedureAndCallers(caller[0]);
        Exec("DROP PROCEDURE " + name);
    }

    // Registers a sub-account; the name goes as a parameter, so that the
    // characters code page 932 adds to Shift-JIS reach the column as they
    // are.
    void AddSubAccount(const std::string& kcode, const std::string& hcode, const std::string& name)
    {
        db::Database database;
        database.Attach(DataFile(), dbtest::User, dbtest::Password);
        db::Transaction transaction(database);
        transaction.Start();
        db::Query query(database, transaction);
        query.SetSQL("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES (:KCODE, :HCODE, :HNAME)");
        query.ParamByName("KCODE").SetString(kcode);
        query.ParamByName("HCODE").SetString(hcode);
        query.ParamByName("HNAME").SetString(name);
        query.ExecSQL();
        transaction.Commit();
        database.Detach();
    }

    std::filesystem::path folder_;
    ExportWorld world_;
    RecordingMessagePresenter messages_;
    std::filesystem::path dataDir_;
    int rec_ = 0;
};

// "<suite>.<test>" of the running test, the name of its work folder.
inline std::string RunningTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

class CompanyExportTest : public ::testing::Test, public CompanyData {
protected:
    void SetUp() override { LayOutCompany(RunningTestName()); }
    void TearDown() override { CloseCompany(); }

    // Connects to the company data and takes the facts of a corporation
    // whose data starts in the first month, as opening it gives them; a test
    // changes Company before the export where its data differs.
    void OpenCompany()
    {
        CloseCompany();
        database_.Attach(DataFile(), dbtest::User, dbtest::Password);
        Company = TOpenCompany{};
        Company.DATATYPE = TDataKind::Corporation;
        Company.CODETYPE = TCodeKind::General;
        Company.KAISINO = 1;
    }
    // The same for a medical corporation of the medical chart with the year
    // given; the account code tables follow the chart (a test that opens it
    // sets them back).
    void OpenMedicalCompany(TDateTime fiscalStart, TDateTime fiscalEnd)
    {
        OpenCompany();
        Company.DATATYPE = TDataKind::MedicalCorporation;
        Company.CODETYPE = TCodeKind::General;
        Company.MedicalChart = true;
        Company.SIME = 99;
        Company.KISHU = fiscalStart;
        Company.KIMATU = fiscalEnd;
        SetupAccountCodeTables(1);
    }
    void CloseCompany()
    {
        if (database_.Connected())
            database_.Detach();
    }

    // The open company with the test's connection, as the export takes it.
    TCompanyBooks Books() { return TCompanyBooks{database_, Company}; }

    TOpenCompany Company;

private:
    db::Database database_;
};

}  // namespace exporttest
