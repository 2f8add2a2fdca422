/*
 * Splits a text into items for TMojiBunkatu: Kind 0 uses the local loose scanner, and any other
 * kind goes through TStringList2 with the same delimiter, double quote and trimming. An empty
 * result becomes one empty item. The stored items are replaced only at the end, so a throw leaves
 * them unchanged.
 */
#include "foundation/text/MojiBunkatu.h"

#include "controlrules/StringList2.h"
#include "platform/AsciiText.h"

#include <stdexcept>
#include <utility>

namespace {

constexpr char kQuote = '"';

using ascii::IsBlankOrControl;

TMojiArray SplitLoose(std::string_view text, char delimiter)
{
    TMojiArray items;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size && IsBlankOrControl(text[pos]))
        ++pos;
    while (pos < size) {
        if (text[pos] == kQuote) {
            items.push_back(ExtractQuotedItem(text, pos, kQuote));
        } else {
            const std::size_t start = pos;
            // An unquoted item also stops at a blank, so "a b,c" gives "a", "b" and "c". After "a"
            // the blank is skipped and no delimiter follows, so "b" starts a new item.
            while (pos < size && !IsBlankOrControl(text[pos]) && text[pos] != delimiter)
                ++pos;
            items.emplace_back(text.substr(start, pos - start));
        }
        while (pos < size && IsBlankOrControl(text[pos]))
            ++pos;
        if (pos < size && text[pos] == delimiter) {
            // Only a delimiter that is the very last byte adds the empty item. "a," gives "a" and
            // "", while "a, " gives only "a".
            if (pos + 1 == size)
                items.emplace_back();
            ++pos;
            while (pos < size && IsBlankOrControl(text[pos]))
                ++pos;
        }
    }
    return items;
}

}  // namespace

void TMojiBunkatu::SplitMoji(std::string_view text)
{
    if (static_cast<unsigned char>(Delimiter) >= 0x80)
        throw std::invalid_argument("the splitting delimiter must be ASCII");

    TMojiArray items;
    if (Kind == 0) {
        items = SplitLoose(text, Delimiter);
    } else {
        TStringList2 list;
        list.Delimiter = Delimiter;
        list.QuoteChar = kQuote;
        list.TrimItems = true;
        list.SplitDelimitedText(text);
        items = list.Items();
    }
    if (items.empty())
        items.emplace_back();
    items_ = std::move(items);
}

std::string TMojiBunkatu::GetMojiItem(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return items_[static_cast<std::size_t>(index)];
}
