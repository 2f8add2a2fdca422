/*
 * Builds the table of data versions and edition names. BuildSeihinVersionList clears Versions and
 * Names, then appends from each source in turn, keeping both vectors in the same row order, and
 * may sort afterwards. The getters read by row index, so an index only holds for the order left by
 * the last build or sort.
 */
#include "foundation/program/SeihinVersionList.h"

#include "foundation/program/AppInfo.h"
#include "foundation/text/MojiBunkatu.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/AsciiText.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"

#include <utility>

namespace {

// Major and minor of a "major.minor.revision" text; false unless the text
// has exactly three parts.
bool SplitVersionText(const std::string& text, std::int32_t& major, std::int32_t& minor)
{
    TMojiBunkatu split;
    split.Delimiter = '.';
    split.SplitMoji(text);
    if (split.Count() != 3)
        return false;
    major = StrToIntDef(split.GetMojiItem(0), 0);
    minor = StrToIntDef(split.GetMojiItem(1), 0);
    return true;
}

bool Before(const TDataVersionRec& a, const TDataVersionRec& b)
{
    // Compares major, then minor: 3.9 comes before 4.0. Equal versions are never before each
    // other, so the sort loop ends.
    return a.Major != b.Major ? a.Major < b.Major : a.Minor < b.Minor;
}

}  // namespace

TSeihinVersionList::TSeihinVersionList()
{
    // ProgramKind 2 and 3 pick other products' keys; any other value keeps the Zaimu key.
    ProductKey = AppInfo.Zaimu.RegKey;
    if (ProgramKind == 2)
        ProductKey = AppInfo.Navigore.RegKey;
    else if (ProgramKind == 3)
        ProductKey = AppInfo.Duzezuza.RegKey;
}

void TSeihinVersionList::AddVersion(std::int32_t major, std::int32_t minor, const std::string& name)
{
    // Names grows in step with Versions so their rows match.
    Versions.push_back(TDataVersionRec{major, minor, 0, name});
    Names.push_back(name);
}

bool TSeihinVersionList::HasVersion(std::int32_t major, std::int32_t minor) const
{
    for (const TDataVersionRec& v : Versions)
        if (v.Major == major && v.Minor == minor)
            return true;
    return false;
}

void TSeihinVersionList::AddRegistryVersions()
{
    const std::string& key = AppInfo.Application.RegKey;
    if (key.empty())
        return;
    Registry registry(RootKey::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(key))
        return;
    // Matching is case-insensitive and by substring: a product key "ABC" matches a subkey "xAbcy".
    const std::string wanted = ascii::Upper(ProductKey);
    for (const std::string& name : registry.GetKeyNames()) {
        if (ascii::Upper(name).find(wanted) == std::string::npos)
            continue;
        Registry product(RootKey::HKEY_LOCAL_MACHINE);
        if (!product.OpenKeyReadOnly(key + "\\" + name))
            continue;
        std::int32_t major = 0;
        std::int32_t minor = 0;
        if (!SplitVersionText(product.ReadString("Version"), major, minor))
            continue;
        // Only major and minor are compared, so the first name given to a version wins.
        if (!HasVersion(major, minor))
            AddVersion(major, minor, product.ReadString("Type"));
    }
}

void TSeihinVersionList::BuildSeihinVersionList(int sortFlag)
{
    Versions.clear();
    Names.clear();
    Count = 0;
    if (!LeadingName.empty())
        AddVersion(0, 0, LeadingName);
    if (EditionFlag == 0) {
        for (const TComListRec_s& fixed : FixedSeihinVersions) {
            std::int32_t major = 0;
            std::int32_t minor = 0;
            if (SplitVersionText(fixed.Text, major, minor))
                AddVersion(major, minor, fixed.Name);
        }
    }
    // Major 4 is named "12版" (4 + 8), so AppKind 6 adds 4.0, 5.0 and 6.0 as "12版", "13版" and
    // "14版". An AppKind below 4 adds none.
    for (std::int32_t major = 4; major <= SystemDef.AppKind; ++major)
        AddVersion(major, 0, std::to_string(major + 8) + "版");
    AddRegistryVersions();
    // Count is set only here; AddVersion does not update it.
    Count = static_cast<std::int32_t>(Versions.size());
    if (sortFlag == 1)
        SortSeihinVersionList(1);
}

void TSeihinVersionList::SortSeihinVersionList(int descending)
{
    const std::size_t first = LeadingName.empty() ? 0 : 1;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        // Bubble sort: passes repeat until one makes no swap. With descending 1 the rows 4.0, 5.0
        // become 5.0, 4.0.
        for (std::size_t i = first; i + 1 < Versions.size(); ++i) {
            const bool outOfOrder =
                descending == 1 ? Before(Versions[i], Versions[i + 1]) : Before(Versions[i + 1], Versions[i]);
            if (outOfOrder) {
                std::swap(Versions[i], Versions[i + 1]);
                swapped = true;
            }
        }
    }
    // Names is rebuilt from the sorted rows so its indices match Versions again.
    Names.clear();
    for (const TDataVersionRec& v : Versions)
        Names.push_back(v.Name);
}

std::string TSeihinVersionList::GetSeihinNamesText() const
{
    std::string text;
    for (const std::string& name : Names)
        text += name + "\r\n";
    return text;
}

std::string TSeihinVersionList::GetSeihinVersionStr(int index) const
{
    if (index < 0 || index >= static_cast<int>(Versions.size()))
        return {};
    const TDataVersionRec& v = Versions[static_cast<std::size_t>(index)];
    if (v.Major == 0 && v.Minor == 0)
        return {};
    return std::to_string(v.Major) + "." + std::to_string(v.Minor);
}

std::string TSeihinVersionList::GetSeihinName(int index) const
{
    if (index < 0 || index >= static_cast<int>(Names.size()))
        return {};
    return Names[static_cast<std::size_t>(index)];
}

int TSeihinVersionList::IndexOfSeihinName(const std::string& name) const
{
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name)
            return static_cast<int>(i);
    return -1;
}
