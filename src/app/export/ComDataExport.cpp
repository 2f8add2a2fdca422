/*
 * Sets up an export's fixed fields from the application data folder and the installed product's
 * registry values, loads the settings file when constructed and writes it back when destroyed, and
 * builds the "SYSTEM" and "BASIC" parts of a document. The constructor sets every field before
 * ReadTargetIni, because reading depends on FunctionNo and may replace OutputFileName.
 * startFileName_ is taken only after that, so ForgetOutputFile goes back to the name the run began
 * with. For function number 0, that is the settings file's name.
 */
#include "app/export/ComDataExport.h"

#include "app/export/ProductLookup.h"
#include "app/export/XmlValueText.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/SystemFolders.h"
#include "foundation/text/VersionUtils.h"
#include "platform/IniFile.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* TargetIniName = "Varimon.ini";
constexpr const char* TargetSection = "UTIWAKESYO";

}  // namespace

TComDataExport::TComDataExport(std::int32_t functionNo, const std::string& fileName)
{
    HomeDir = GetAppDataDir(true) + "/" + AppInfo.Zaimu.HomeDir;
    IniDir = HomeDir + "/ini";
    // Errors are ignored here. A folder that cannot be made shows up later, when the settings file
    // is read or written, where IniFileError is caught.
    std::error_code ignored;
    std::filesystem::create_directories(IniDir, ignored);

    // Both values are empty when no matching product key is found. A RegistryStoreError is not
    // caught here, so it leaves the constructor.
    ProductName = GetProductRegValue(RequiredProductMajor, "Product");
    ProductVersion = GetProductRegValue(RequiredProductMajor, "Version");

    RequiredVersion = VersionToText(RequiredProductMajor, 0, 0);
    Title = "内訳概況書のVarimon from " + ProductName + "（内訳書）";
    ConnectedProgramVer = "15.0.1";
    TargetAppName = "内訳概況書のVarimon（内訳書）";
    Kind = "UG";
    FunctionNo = functionNo;
    Prefix = "UG13";
    FormatVersion = 1;
    // Function number 0 is written as function id 1 in "SYSTEM"; any other number is written as it
    // is.
    FunctionId = functionNo != 0 ? functionNo : 1;
    SelectionKind = 1;
    DataVerMajor = std::to_string(RequiredProductMajor);

    OutputFileName = fileName;
    ReadTargetIni();
    // Must follow ReadTargetIni, so that for function number 0 the remembered name is the settings
    // file's and not the empty argument.
    startFileName_ = OutputFileName;
}

TComDataExport::~TComDataExport()
{
    // Runs on every destruction, including after a failed export or one whose output file was
    // forgotten.
    WriteTargetIni();
}

std::string TComDataExport::TargetIniFileName() const
{
    return IniDir + "/" + TargetIniName;
}

void TComDataExport::ReadTargetIni()
{
    try {
        const IniFile ini(TargetIniFileName());
        DataText = ini.ReadString(TargetSection, "DATA", "");
        Company.Name = ini.ReadString(TargetSection, "KOMONSAKI", "");
        // Only function number 0 takes its output file from the settings file, replacing the name
        // the caller passed; a missing key gives an empty name.
        if (FunctionNo == 0)
            OutputFileName = ini.ReadString(TargetSection, "EXPORTFILE", "");
    } catch (const IniFileError&) {
        // An unreadable file reads as empty keys.
        DataText.clear();
        Company.Name.clear();
        if (FunctionNo == 0)
            OutputFileName.clear();
    }
}

void TComDataExport::WriteTargetIni() const
{
    try {
        IniFile ini(TargetIniFileName());
        ini.WriteString(TargetSection, "DATA", DataText);
        ini.WriteString(TargetSection, "KOMONSAKI", Company.Name);
        if (FunctionNo == 0)
            ini.WriteString(TargetSection, "EXPORTFILE", OutputFileName);
    } catch (const IniFileError&) {
        // Nobody is left to tell at destruction; the file stays as it was
        // (a refused write changes nothing).
    }
}

void TComDataExport::SetSystemNode(TXmlSaveDoc& doc) const
{
    doc.CreateRootNode("REPORT", "");
    TXmlNode system = doc.AddNode(nullptr, "SYSTEM");
    doc.AddTextNode(system, "GYOUMUPREFIX", "", "", Prefix);
    // Numbers are written as decimal text: FormatVersion 1 becomes "1", and FunctionId 12 becomes
    // "12".
    doc.AddTextNode(system, "VERSION", "", "", std::to_string(FormatVersion));
    doc.AddTextNode(system, "FUNCTIONID", "", "", std::to_string(FunctionId));
    doc.AddTextNode(system, "CONNECTEDPROGRAMVER", "", "", ConnectedProgramVer);
    doc.AddTextNode(system, "PROGRAMNAME", "", "", ProductName);
    doc.AddTextNode(system, "PROGRAMVER", "", "", ProductVersion);
}

void TComDataExport::SetBasicNode(TXmlSaveDoc& doc) const
{
    TXmlNode basic = doc.AddNode(nullptr, "BASIC");
    doc.AddTextNode(basic, "KOMONSAKINAME", "", "", Company.Name);
    doc.AddTextNode(basic, "JIGYOUNENDOFROM", "", "", NendoDateText(Company.FiscalStart));
    doc.AddTextNode(basic, "JIGYOUNENDOTO", "", "", NendoDateText(Company.FiscalEnd));
}
