/*
 * Encodes or decodes a text with StringCipher, chosen by a mode string. The result goes into the
 * first fixed-size buffer and a reason text into the second. CipherCall places each buffer at the
 * front of a larger guard-filled block, so every test can check that the call zero-fills the rest
 * of each buffer and never writes past it. The tests cover round trips, differing codings of the
 * same text and blank trimming on decode. They also cover rejection of every altered character and
 * a table of refused inputs. A refused call returns something other than 1, leaves the result
 * empty and gives a nonempty reason.
 */
#include "foundation/text/StringCipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace {

// Two output buffers inside larger blocks filled with a guard byte, so that a
// write past either buffer shows.
class CipherCall {
public:
    // Extra bytes after each buffer; any of them not equal to Guard after a call means the cipher
    // wrote beyond StringCipherBufferSize.
    static constexpr std::size_t GuardSize = 64;
    // A nonzero value, so it stands apart from the zero fill the buffers must show after a call.
    static constexpr char Guard = '\x5A';

    // The whole block is filled, buffers included, so buffer bytes the call leaves untouched also
    // show as nonzero in ExpectWellFormed.
    CipherCall()
    {
        first_.fill(Guard);
        second_.fill(Guard);
    }

    int Run(std::string_view text, std::string_view mode)
    {
        // The spans cover only the first StringCipherBufferSize bytes of each block, so the
        // function sees exact-size buffers while the guard tail lies outside them.
        return StringCipher(text, mode, std::span<char, StringCipherBufferSize>(first_.data(), StringCipherBufferSize),
                            std::span<char, StringCipherBufferSize>(second_.data(), StringCipherBufferSize));
    }

    // Both read up to the first zero byte, giving the text part of each buffer.
    std::string Result() const { return std::string(first_.data()); }
    std::string Detail() const { return std::string(second_.data()); }

    // Both buffers zero from their text's end to byte 255, guards untouched.
    void ExpectWellFormed() const
    {
        // The length check comes first: ASSERT_LT leaves the function when no zero lies inside the
        // buffer, before the range checks would use that length.
        for (const auto* block : {&first_, &second_}) {
            const std::size_t len = std::strlen(block->data());
            ASSERT_LT(len, StringCipherBufferSize);
            EXPECT_TRUE(std::all_of(block->begin() + static_cast<long>(len), block->begin() + StringCipherBufferSize,
                                    [](char c) { return c == '\0'; }));
            EXPECT_TRUE(std::all_of(block->begin() + StringCipherBufferSize, block->end(), [](char c) {
                return c == Guard;
            })) << "written past the 256-byte buffer";
        }
    }

private:
    std::array<char, StringCipherBufferSize + GuardSize> first_{};
    std::array<char, StringCipherBufferSize + GuardSize> second_{};
};

// Shortcut for tests that only need a coded text; a failure is reported with the reason text, but
// the result is still returned.
std::string Encode(std::string_view text)
{
    CipherCall call;
    EXPECT_EQ(call.Run(text, StringCipherEncodeMode), 1) << call.Detail();
    return call.Result();
}

// The empty text, a double-byte text and one of exactly StringCipherMaxPlainBytes bytes each
// round-trip, and the coded form may hold only letters, digits, '-' and '_'.
TEST(StringCipher, RoundTripsTextsUpToTheLimit)
{
    const std::string longest(StringCipherMaxPlainBytes, 'x');
    for (const std::string& text : {std::string(), std::string("a"), std::string("Pass1234"),
                                    std::string("マイナンバー管理 パスワード"), longest}) {
        CipherCall encode;
        ASSERT_EQ(encode.Run(text, StringCipherEncodeMode), 1) << encode.Detail();
        encode.ExpectWellFormed();
        EXPECT_EQ(encode.Detail(), "");
        const std::string coded = encode.Result();
        EXPECT_TRUE(std::all_of(coded.begin(), coded.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        })) << coded;

        CipherCall decode;
        ASSERT_EQ(decode.Run(coded, StringCipherDecodeMode), 1) << decode.Detail();
        decode.ExpectWellFormed();
        EXPECT_EQ(decode.Result(), text);
    }
    // The longest text fills the buffer to its last byte before the zero.
    EXPECT_EQ(Encode(longest).size(), StringCipherBufferSize - 1);
}

// Two codings of one text must differ, so the coding cannot be a fixed mapping of the input.
TEST(StringCipher, SameTextEncodesDifferentlyEachTime)
{
    EXPECT_NE(Encode("Pass1234"), Encode("Pass1234"));
}

// Decoding accepts blanks, tabs and line breaks on both sides of the coded text and still yields
// the plain text.
TEST(StringCipher, AcceptsBlanksAroundACodedText)
{
    CipherCall call;
    ASSERT_EQ(call.Run(" \t" + Encode("abc") + "\r\n ", StringCipherDecodeMode), 1) << call.Detail();
    EXPECT_EQ(call.Result(), "abc");
}

TEST(StringCipher, RejectsEveryAlteredCharacter)
{
    // Each position covers another part: format byte, nonce, cipher text, tag,
    // and the last character's unused bits.
    const std::string coded = Encode("Pass1234");
    for (std::size_t i = 0; i < coded.size(); ++i) {
        std::string altered = coded;
        // The replacement is always A or B, so the altered text stays inside the coded alphabet
        // and each refusal comes from the change itself.
        altered[i] = altered[i] == 'A' ? 'B' : 'A';
        CipherCall call;
        // A refusal must also leave no partial plain text and must give a reason.
        EXPECT_NE(call.Run(altered, StringCipherDecodeMode), 1) << "position " << i;
        EXPECT_EQ(call.Result(), "") << "position " << i;
        EXPECT_NE(call.Detail(), "") << "position " << i;
        call.ExpectWellFormed();
    }
}

struct RefusedCase {
    const char* name;
    std::string text;
    std::string_view mode;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class StringCipherRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(StringCipherRefused, LeavesAnEmptyResultAndAReason)
{
    // Each refused input, whether on encode or decode, must still leave both buffers
    // zero-terminated within bounds.
    const RefusedCase& c = GetParam();
    CipherCall call;
    EXPECT_NE(call.Run(c.text, c.mode), 1);
    call.ExpectWellFormed();
    EXPECT_EQ(call.Result(), "");
    EXPECT_NE(call.Detail(), "");
}

// A coded text made while the cases are built (before any test runs, so
// without assertions; the round-trip test covers encoding itself).
std::string MakeSample()
{
    // Arrays of exactly the buffer size, value-initialized, so first reads as empty if the encode
    // fails.
    std::array<char, StringCipherBufferSize> first{};
    std::array<char, StringCipherBufferSize> second{};
    StringCipher("Pass1234", StringCipherEncodeMode, first, second);
    return std::string(first.data());
}
// Several cases below derive from this one coded text by adding a trailing '=', putting standard
// base64 characters in front, cutting it short or joining two copies.
const std::string Sample = MakeSample();

INSTANTIATE_TEST_SUITE_P(
    Cases, StringCipherRefused,
    ::testing::Values(RefusedCase{"text one byte too long", std::string(StringCipherMaxPlainBytes + 1, 'x'),
                                  StringCipherEncodeMode},
                      RefusedCase{"very long text", std::string(5000, 'x'), StringCipherEncodeMode},
                      RefusedCase{"text with a zero byte", std::string("ab\0cd", 5), StringCipherEncodeMode},
                      RefusedCase{"unknown mode", "Pass1234", "162"}, RefusedCase{"empty mode", "Pass1234", ""},
                      RefusedCase{"plain text given to decode", "Pass1234", StringCipherDecodeMode},
                      RefusedCase{"empty coded text", "", StringCipherDecodeMode},
                      RefusedCase{"standard base64 padding", Sample + "=", StringCipherDecodeMode},
                      RefusedCase{"standard base64 alphabet", "+/" + Sample.substr(2), StringCipherDecodeMode},
                      RefusedCase{"cut short", Sample.substr(0, Sample.size() - 4), StringCipherDecodeMode},
                      RefusedCase{"too short to hold a tag", Sample.substr(0, 30), StringCipherDecodeMode},
                      RefusedCase{"two texts run together", Sample + Sample, StringCipherDecodeMode},
                      RefusedCase{"coded text far too long", std::string(4000, 'A'), StringCipherDecodeMode},
                      // Well-formed base64url of the right size, but not coded under our key.
                      RefusedCase{"foreign coded text", "AQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                                  StringCipherDecodeMode}));

// After a failed decode on buffers full of other bytes, every byte of the result is zero and the
// reason buffer ends in a zero, so neither is left unterminated.
TEST(StringCipher, ClearsBuffersAFailedCallFindsDirty)
{
    std::array<char, StringCipherBufferSize> first{};
    std::array<char, StringCipherBufferSize> second{};
    first.fill('x');
    second.fill('y');
    EXPECT_EQ(StringCipher("broken", StringCipherDecodeMode, first, second), 0);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](char c) { return c == '\0'; }));
    EXPECT_EQ(second.back(), '\0');
}

}  // namespace
