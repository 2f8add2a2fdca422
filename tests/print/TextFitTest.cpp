/*
 * Checks FitText, which fits a CP932 string to a width counted in bytes for LEFT, RIGHT and any
 * other alignment. Each case converts UTF-8 input to CP932, fits it, and converts back for the
 * comparison, so the byte counts are those of CP932, where each kanji here takes two bytes.
 */
#include "print/TextFit.h"

#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace fol;

namespace {

struct FitCase {
    const char* Name;
    std::string Text;  // UTF-8
    const char* Alignment;
    // The field width in CP932 bytes, not characters.
    int Width;
    std::string Expected;  // UTF-8
};

// gtest prints a case by its name when it reports a failure.
std::ostream& operator<<(std::ostream& out, const FitCase& c)
{
    return out << c.Name;
}

class FitTextTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTextTest, FitsToTheByteWidth)
{
    const FitCase& c = GetParam();
    // Fitting works on CP932 bytes, so the conversion must come first; fitting the UTF-8 text
    // would count three bytes for each kanji.
    const std::string fitted = FitText(cp932::FromUtf8(c.Text), c.Alignment, c.Width);
    EXPECT_EQ(cp932::ToUtf8(fitted), c.Expected);
}

// CENTER, width 0 and width 127 return the text unpadded and uncut. Any alignment but LEFT, RIGHT
// or CENTER is treated as LEFT. Semicolons become colons and each line break (CR LF, LF or CR)
// becomes one space before fitting: "a;\nb" turns into the four bytes "a: b" and is padded to " a:
// b".
INSTANTIATE_TEST_SUITE_P(Cases, FitTextTest,
                         ::testing::Values(FitCase{"LeftPadsBehind", "abcde", "LEFT", 8, "abcde   "},
                                           FitCase{"RightPadsInFront", "abcde", "RIGHT", 8, "   abcde"},
                                           FitCase{"CentreUnchanged", "abcde", "CENTER", 8, "abcde"},
                                           FitCase{"OtherAlignmentIsLeft", "ab", "", 4, "ab  "},
                                           FitCase{"LeftCutsLongText", "abcdefghij", "LEFT", 8, "abcdefgh"},
                                           // The 8th byte is the lead byte of "科": seven bytes are kept.
                                           FitCase{"LeftNeverCutsACharacterInHalf", "abc勘定科", "LEFT", 8, "abc勘定"},
                                           FitCase{"RightKeepsTheLastBytes", "abcdefghij", "RIGHT", 8, "cdefghij"},
                                           // The last 7 bytes begin with the trail byte of "勘": a space stands
                                           // in for it rather than a lone trail byte.
                                           FitCase{"RightNeverLeavesALoneTrailByte", "a勘定科目", "RIGHT", 7,
                                                   " 定科目"},
                                           FitCase{"WideFieldsAreNotPadded", "abc", "LEFT", 127, "abc"},
                                           FitCase{"WidthZeroUnchanged", "abc", "LEFT", 0, "abc"},
                                           FitCase{"SemicolonBecomesColon", "a;b;c", "LEFT", 0, "a:b:c"},
                                           FitCase{"LineBreaksBecomeSpaces", "a\r\nb\nc\rd", "LEFT", 0, "a b c d"},
                                           FitCase{"ReplacedBeforeFitting", "a;\nb", "RIGHT", 5, " a: b"}));

}  // namespace
