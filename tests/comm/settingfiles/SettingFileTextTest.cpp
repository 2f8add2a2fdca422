#include "comm/settingfiles/BaseLoader.h"
#include "comm/settingfiles/SettingFileText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SettingFileText, RecordFieldsAreReadAsCommaText)
{
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {R"("202",11," ","ｳﾘｱｹﾞ","",)", {"202", "11", " ", "ｳﾘｱｹﾞ", "", ""}},
        {R"(  "a,b" , 7,x)", {"a,b", "7", "x"}},
        // An unquoted field ends at a blank; what follows is the next field.
        {R"(12 34,"表")", {"12", "34", "表"}},
        {R"("say ""hi""",)", {"say \"hi\"", ""}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fields, SplitRecordFields(c.line)) << c.line;
}

TEST(SettingFileText, QuotesTravelAsTwoApostrophesAndLineBreaksAreDropped)
{
    EXPECT_EQ("商品''A''\t売上", TBaseLoader::EscapeText("商品\"A\"\t売上", 0));
    EXPECT_EQ("商品''A''売上", TBaseLoader::EscapeText("商品\"A\"\t売\r\n上", 1));
    EXPECT_EQ("商品\"A\"売上", TBaseLoader::UnescapeText("商品''A''売上", 1));
    // Two apostrophes of the original text come back as a double quote: the
    // files of other installations are read the same way.
    EXPECT_EQ("It\"s", TBaseLoader::UnescapeText(TBaseLoader::EscapeText("It''s", 1), 1));
}

TEST(SettingFileText, MajorVersionNeedsExactlyTwoParts)
{
    EXPECT_EQ(1, MajorVersion("1.2"));
    EXPECT_EQ(2, MajorVersion("2.0"));
    EXPECT_EQ(0, MajorVersion("1.2.1"));
    EXPECT_EQ(0, MajorVersion("1"));
    EXPECT_EQ(0, MajorVersion("x.1"));
}

}  // namespace
