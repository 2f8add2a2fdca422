/*
 * Converts the communication ID between its stored twelve-character form and the
 * fourteen-character field text, which has hyphens at positions 5 and 10.
 */
#include "comm/datafile/CommIdText.h"

#include "foundation/text/StringUtils.h"

namespace comm {

namespace {

constexpr std::size_t FieldLength = 14;

}  // namespace

std::string CommIdFieldText(const std::string& storedId)
{
    const std::string id = DelSpaceAll(storedId);
    // Blanks are removed before the length check, so a stored ID of any other blank-free length
    // yields the empty field.
    if (id.size() != 12)
        return kEmptyCommIdField;
    return id.substr(0, 4) + "-" + id.substr(4, 4) + "-" + id.substr(8, 4);
}

std::string StoredCommId(const std::string& fieldText)
{
    std::string field = fieldText;
    // Padding to fourteen keeps the substr calls in range for a short text; the padding ends up as
    // blanks in the stored ID.
    field.resize(FieldLength, ' ');
    return field.substr(0, 4) + field.substr(5, 4) + field.substr(10, 4);
}

bool IsCompleteCommIdField(const std::string& fieldText)
{
    return DelSpaceAll(fieldText).size() == FieldLength;
}

std::string MaskedCommIdField(const std::string& displayText, char blankChar)
{
    std::string field = displayText.substr(0, FieldLength);
    for (char& c : field)
        if (c == blankChar)
            c = ' ';
    // Missing positions take the empty field's character at the same index, so hyphens land at
    // indexes 4 and 9 and blanks go everywhere else.
    for (std::size_t i = field.size(); i < FieldLength; ++i)
        field += kEmptyCommIdField[i];
    return field;
}

}  // namespace comm
