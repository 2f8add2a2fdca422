/*
 * Helpers around the print record and the text a print dialog saves: a record reset to the
 * environment's line and fill colours, a font face picked by number, grey-only colours for a
 * black-and-white print, the key a report's colours are stored under, and a lookup in the
 * "NAME=value" lines kept in SavedChoices.
 */
#include "controls/print/DefaultPrintRec.h"

#include "foundation/hooks/AccFunction2.h"
#include "foundation/text/StringUtils.h"
#include "foundation/program/SystemDef.h"
#include "print/Folianto.h"

#include <sstream>

void InitDefaultPrintRec(TDefaultPrintRec& rec)
{
    // Resetting the whole record first leaves every field but the four colours at its default
    // value.
    rec = TDefaultPrintRec{};
    rec.LineColor1 = SystemDef.PLineColor1;
    rec.LineColor2 = SystemDef.PLineColor2;
    rec.NetColor1 = SystemDef.NetColor1;
    rec.NetColor2 = SystemDef.NetColor2;
}

const char* PrintFontName(std::int32_t number)
{
    static const char* const faces[] = {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック"};
    // Any number outside 0 to 3, negative ones included, falls back to the first face.
    return number >= 0 && number < 4 ? faces[number] : faces[0];
}

void SetMonoPrintColors(std::int32_t colorPrint, fol::TFolianto& writer)
{
    // Only a black-and-white print (colorPrint 0) is changed; the two net colours are turned to
    // grey through GetGrayColor rather than cleared like the others.
    if (colorPrint != 0)
        return;
    fol::ColourSet& c = writer.Colours;
    c.User1 = c.User2 = 0;
    c.OcrGreen = c.OcrBlue = c.OcrBrown = c.OcrPink = c.OcrOrange = c.OcrViolet = c.OcrPurple = 0;
    c.Net1 = static_cast<fol::TColor>(GetGrayColor(static_cast<std::int32_t>(c.Net1)));
    c.Net2 = static_cast<fol::TColor>(GetGrayColor(static_cast<std::int32_t>(c.Net2)));
}

std::string ReportStyleName(const std::string& reportName)
{
    // The name is prefixed and its ASCII letters raised: "abc" gives "020-ABC". Only then is it
    // cut to 40 characters and trimmed of spaces at both ends.
    std::string name = "020-" + reportName;
    for (char& ch : name)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    if (name.size() > 40)
        name = FixLenStrR(name, 40);
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string SavedChoice(const std::string& lines, const std::string& name)
{
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The name must be followed directly by '=': with "C010", the line "C010=1" gives "1" but
        // "C0100=1" is passed over. The first matching line wins.
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == '=')
            return line.substr(name.size() + 1);
    }
    return {};
}
