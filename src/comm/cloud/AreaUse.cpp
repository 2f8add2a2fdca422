/*
 * Answers three questions about one cloud-share area record. SameStamp compares two date-times to
 * the second. AreaStamp reads the area's sent-at text as a date-time. InUseMessage builds the
 * message naming who holds an area.
 */
#include "comm/cloud/AreaUse.h"

#include "comm/relay/RelayCommandCatalogue.h"
#include "comm/relay/RelayReply.h"
#include "foundation/text/StringUtils.h"

#include <cmath>

namespace comm {

bool SameStamp(TDateTime a, TDateTime b)
{
    // TDateTime counts days, so multiplying by 86400 gives seconds, which are then rounded. For
    // example, 100.4 s and 100.49 s both round to 100 and count as equal, while 100.4 s and 100.6
    // s round to 100 and 101.
    return std::llround(a * 86400.0) == std::llround(b * 86400.0);
}

bool AreaStamp(const TRelayAreaRecord& area, TDateTime& stamp)
{
    const std::string& text = area.SentAtFull;
    // A "0000" year means the area has no stamp. Only RelayReplyError from the parse is turned
    // into false; other exceptions pass to the caller.
    if (text.size() < 10 || text.compare(0, 4, "0000") == 0)
        return false;
    try {
        stamp = StampOf1833(text);
        return true;
    } catch (const RelayReplyError&) {
        return false;
    }
}

std::string InUseMessage(const TRelayAreaRecord& area, const char* head)
{
    if (area.AreaUser.empty())
        return std::string(head) + " ";
    // The user is the four-character operator number and the name.
    const std::string number = TrimZen(area.AreaUser.substr(0, 4));
    std::string code;
    if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
        code = std::to_string(std::stoll(number));
    // Everything after the first four characters is the name; a user of four characters or fewer
    // has an empty name.
    const std::string name = area.AreaUser.size() > 4 ? area.AreaUser.substr(4) : "";
    return std::string(head) + "\r\nオペレータコード: [ " + code + " ]\r\nオペレータ名:     [ " + name +
           " ]\r\nコンピュータ名:   [ " + area.AreaPcName + " ]";
}

}  // namespace comm
