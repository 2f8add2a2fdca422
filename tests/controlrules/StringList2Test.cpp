/*
 * Tests TStringList2's strict splitting of delimited text. A table of cases is run through
 * SplitDelimitedText with a chosen delimiter and trimming, and each case is compared item by item.
 * Further tests show that a split replaces earlier items, that SetQuotedCommaText resets the
 * delimiter and quote first, that an own quote character is honoured, that a non-ASCII delimiter
 * is refused without touching the items, and that indexing outside the list throws.
 */
#include "controlrules/StringList2.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One row of the table: the text, its delimiter, whether items are trimmed, and the items expected
// in order; name labels the case.
struct SplitCase {
    const char* name;
    std::string text;
    char delimiter;
    bool trim;
    std::vector<std::string> items;
};

// GoogleTest finds this overload and prints a failing case by its name rather than as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class StrictSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StrictSplit, GivesTheItems)
{
    const SplitCase& c = GetParam();
    TStringList2 list;
    // Delimiter and TrimItems are set before the split, because the split reads them.
    list.Delimiter = c.delimiter;
    list.TrimItems = c.trim;
    list.SplitDelimitedText(c.text);
    EXPECT_EQ(list.Items(), c.items);
    // Count is checked as well, so that it agrees with Items.
    EXPECT_EQ(list.Count(), static_cast<int>(c.items.size()));
}

// A delimiter always yields one item more than there are delimiters, even at the end ("a,b," gives
// three items), while control characters only end an item and add none of their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrictSplit,
    ::testing::Values(
        SplitCase{"blank does not split", "a b,c", ',', false, {"a b", "c"}},
        SplitCase{"two delimiters give an empty item", "a,,b", ',', false, {"a", "", "b"}},
        SplitCase{"delimiter at the end adds an empty item", "a,b,", ',', false, {"a", "b", ""}},
        SplitCase{"delimiter alone", ",", ',', false, {"", ""}},
        SplitCase{"quoted item keeps delimiter and doubled quote", "\"x,\"\"y\"\"\",z", ',', false, {"x,\"y\"", "z"}},
        SplitCase{"empty quoted item", "\"\",a", ',', false, {"", "a"}},
        SplitCase{"unclosed quote keeps the whole rest", "a,\"b,c", ',', false, {"a", "b,c"}},
        // 表 and ソ end in the byte 0x5C in Shift-JIS, the code of "\".
        SplitCase{"trail byte equal to the delimiter", "表\\ソ\\予", '\\', false, {"表", "ソ", "予"}},
        SplitCase{"empty text", "", ',', false, {}}, SplitCase{"control characters only", "\r\n\t", ',', false, {}},
        SplitCase{"control characters end an item and are skipped", "\r\na\tb,c\r\n", ',', false, {"a", "b", "c"}},
        SplitCase{"control character after the last delimiter adds nothing", "a,\r\n", ',', false, {"a"}},
        SplitCase{"blanks kept without trimming", " a , b ", ',', false, {" a ", " b "}},
        SplitCase{"trimmed items", " a , b ,  ", ',', true, {"a", "b", ""}},
        SplitCase{"trimming a quoted item", "\" a,b \" ,c", ',', true, {"a,b", "", "c"}},
        SplitCase{"other delimiter", "1.0.2", '.', false, {"1", "0", "2"}}));

TEST(StringList2, ReplacesEarlierItems)
{
    TStringList2 list;
    list.Add("old");
    // The split drops "old" rather than adding after it; an empty text then leaves no items at
    // all.
    list.SplitDelimitedText("a");
    EXPECT_EQ(list.Items(), std::vector<std::string>{"a"});
    list.SplitDelimitedText("");
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList2, QuotedCommaTextResetsDelimiterAndQuote)
{
    TStringList2 list;
    list.Delimiter = ';';
    list.QuoteChar = '\'';
    // The semicolon set above no longer splits: the comma and the double quote are put back before
    // splitting, so "a;b" stays one quoted item.
    list.SetQuotedCommaText("\"a;b\",c");
    EXPECT_EQ(list.Delimiter, ',');
    EXPECT_EQ(list.QuoteChar, '"');
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"a;b", "c"}));
}

TEST(StringList2, OwnQuoteCharacter)
{
    TStringList2 list;
    list.QuoteChar = '\'';
    // With the single quote as the quote character, a doubled one inside becomes a single quote,
    // and a double quote is plain text.
    list.SplitDelimitedText("'a,''b',\"c");
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"a,'b", "\"c"}));
}

TEST(StringList2, RejectsANonAsciiDelimiterAndKeepsItsItems)
{
    TStringList2 list;
    list.Add("kept");
    // A delimiter above 0x7F makes the split throw invalid_argument before the list is cleared, so
    // the earlier item survives.
    list.Delimiter = '\x95';
    EXPECT_THROW(list.SplitDelimitedText("a,b"), std::invalid_argument);
    EXPECT_EQ(list.Items(), std::vector<std::string>{"kept"});
}

TEST(StringList2, IndexOutsideTheListThrows)
{
    TStringList2 list;
    // Add returns the index of the new item.
    EXPECT_EQ(list.Add("a"), 0);
    EXPECT_EQ(list.Add("b"), 1);
    EXPECT_EQ(list[1], "b");
    list[0] = "z";
    EXPECT_EQ(list.Strings(0), "z");
    // Strings and operator[] both check the index; one equal to Count, or a negative one, throws
    // out_of_range.
    EXPECT_THROW(list.Strings(2), std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
