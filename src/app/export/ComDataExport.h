#pragma once
// TComDataExport: everything the intermediate file says about a conversion
// besides the balances, and the tax-return application's settings file.
//
// Construction finds the installed accounting product in the registry store
// and reads "Varimon.ini" (in the "ini" folder of the home folder, section
// "UTIWAKESYO"): "DATA" and "KOMONSAKI" always, "EXPORTFILE" only when no
// function number was given (0), in which case it replaces the file name
// the caller passed. Destruction writes the same keys back, whatever the
// wizard's outcome: "DATA" as read, "KOMONSAKI" as the wizard left the
// company's name (Company.Name), and "EXPORTFILE" again only for function
// number 0. A file that cannot be read reads as empty keys; one that cannot
// be written is left as it was (IniFile refuses to write a file it cannot
// read).
//
// The wizard hands over the company of the opened data (Company, one value
// taken from the open data once) and the calculation conditions, then the
// finish calls SetSystemNode, SetBasicNode and SetDataNode in that order on
// one document. SetDataNode belongs to the derived export that knows where
// the balances come from.

#include "app/export/ExportCompany.h"
#include "app/export/ExportConditions.h"
#include "app/export/XmlSaveDoc.h"
#include "foundation/companydata/OpenCompany.h"

#include <cstdint>
#include <string>

inline constexpr std::int32_t RequiredProductMajor = 15;

class TComDataExport {
public:
    TComDataExport(std::int32_t functionNo, const std::string& fileName);
    // Writes the settings file (WriteTargetIni).
    virtual ~TComDataExport();
    TComDataExport(const TComDataExport&) = delete;
    TComDataExport& operator=(const TComDataExport&) = delete;

    // The document element "REPORT" with its "SYSTEM" part.
    void SetSystemNode(TXmlSaveDoc& doc) const;
    // The "BASIC" part under the document element.
    void SetBasicNode(TXmlSaveDoc& doc) const;
    // The "DATA" part under the document element, from the open company's
    // books.
    virtual void SetDataNode(TXmlSaveDoc& doc, const TCompanyBooks& books) = 0;

    // The settings file this export reads and writes.
    std::string TargetIniFileName() const;
    // Puts back the output file name the export started with (the settings
    // file's for function number 0): a file that could not be written is not
    // offered as the next run's default.
    void ForgetOutputFile() { OutputFileName = startFileName_; }

    std::string HomeDir;  // common application data / AppInfo [Zaimu] HomeDir
    std::string IniDir;   // HomeDir + "/ini"
    std::string Title;
    std::string TargetAppName;
    std::string Kind;  // "UG": the section "UTIWAKESYO"
    std::int32_t FunctionNo = 0;
    std::string Prefix;
    std::int32_t FormatVersion = 1;
    std::int32_t FunctionId = 1;
    std::string ConnectedProgramVer;
    std::string ProductName;
    std::string ProductVersion;
    std::string RequiredVersion;
    // The company; its name is read from the settings file until the
    // wizard hands over the opened data's.
    TExportCompany Company;
    std::string DataText;
    TExportConditions Conditions;
    std::string OutputFileName;
    std::int32_t SelectionKind = 1;
    std::string DataVerMajor;

private:
    void ReadTargetIni();
    void WriteTargetIni() const;

    std::string startFileName_;
};
