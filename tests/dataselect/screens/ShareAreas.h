#pragma once
// The data areas of a share drive as the tests of the shared-data screen
// lay them out: an area's information file as the share server keeps it,
// and the screen's grid row of an area.

#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/screens/TServerSentakuBox.h"
#include "platform/IniFile.h"

#include <filesystem>
#include <string>

namespace dstest {

// What an area's information file says of its data.
struct AreaFacts {
    std::string Company;
    std::string Code = "A01";
    std::string Kishu = "2024/04/01";
    int ShareStatus = 1;
    int Cloud = 0;
};

inline void WriteAreaInformation(const std::filesystem::path& area, const AreaFacts& facts)
{
    IniFile ini((area / "qhacc.ini").string());
    ini.WriteInteger("DATASTS", "STATUS", 1);
    ini.WriteInteger("DATASTS", "SHARE_STATUS", facts.ShareStatus);
    ini.WriteString("DATAINFO", "SHOUGOU", facts.Company);
    ini.WriteString("DATAINFO", "DATALISTNAME", facts.Company);
    ini.WriteString("DATAINFO", "CODE", facts.Code);
    ini.WriteInteger("DATAINFO", "NENDO", 3);
    ini.WriteString("DATAINFO", "KISHU", facts.Kishu);
    ini.WriteString("DATAINFO", "KIMATU", "2025/03/31");
    ini.WriteInteger("DATAINFO", "CLOUD_SHARE", facts.Cloud);
}

// The grid row of the area "Z:/ledrixzaimu/" + name; -1 when not shown.
inline int AreaRowOf(const TServerSentakuBox& box, const std::string& name)
{
    const QString folder = QStringLiteral("Z:/ledrixzaimu/") + QString::fromStdString(name);
    for (int r = 0; r < box.PerfectGrid1->Rows(); ++r)
        if (box.PerfectGrid1->CellText(r, TServerSentakuBox::colFolder) == folder)
            return r;
    return -1;
}

}  // namespace dstest
