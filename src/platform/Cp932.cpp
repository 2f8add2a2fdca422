/*
 * Converts text between UTF-8 and CP932 (Shift-JIS) through iconv, keeping one converter per
 * direction on each thread, and measures or cuts UTF-8 text by its CP932 byte length. Every public
 * function goes through FromUtf8 or ToUtf8, which throw TextEncodingError naming the byte where
 * conversion stopped. CutBytes converts to CP932, steps over whole characters and converts the
 * kept prefix back, so it never splits a two-byte character.
 */
#include "platform/Cp932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <vector>

namespace cp932 {
namespace {

// One conversion direction; iconv descriptors are not thread-safe, so each
// thread keeps its own pair.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from))
    {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw TextEncodingError(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Convert(std::string_view in, const char* what)
    {
        // Both sets are ASCII below 0x80 (0x5C stays the backslash, 0x7E the
        // tilde), so plain ASCII - most codes, numbers and names of a dump -
        // is its own conversion.
        if (std::all_of(in.begin(), in.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return std::string(in);
        // Resets the descriptor's state, so an earlier call that threw midway leaves nothing
        // behind for this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        // A first guess that the loop grows on E2BIG: 3 input bytes get 3*2+8 = 14 bytes.
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = out.data();
        std::size_t dstLeft = out.size();
        while (srcLeft > 0) {
            if (iconv(handle_, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG) {
                // The resize may move the buffer, so dst is rebuilt from the count of bytes
                // already written.
                const std::size_t used = out.size() - dstLeft;
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = out.size() - used;
                continue;
            }
            // The bytes consumed before the failing one: 10 input bytes with 4 left report byte 6.
            const std::size_t at = in.size() - srcLeft;
            throw TextEncodingError(
                std::string(what) + " at byte " + std::to_string(at) +
                (errno == EILSEQ ? ": invalid or unconvertible character" : ": incomplete character at the end"));
        }
        out.resize(out.size() - dstLeft);
        return out;
    }

private:
    iconv_t handle_;
};

Converter& ToSjis()
{
    // Opened on a thread's first call and closed when that thread ends; an iconv_open failure
    // throws out of that first call.
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
Converter& ToUtf()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

}  // namespace

std::string FromUtf8(std::string_view utf8)
{
    return ToSjis().Convert(utf8, "text cannot be written in Shift-JIS (CP932)");
}

std::string ToUtf8(std::string_view sjis)
{
    return ToUtf().Convert(sjis, "text is not valid Shift-JIS (CP932)");
}

bool IsRepresentable(std::string_view utf8)
{
    try {
        FromUtf8(utf8);
        return true;
    } catch (const TextEncodingError&) {
        return false;
    }
}

std::size_t CharLength(std::string_view sjis, std::size_t pos)
{
    // A lead byte counts as two only with a trail byte after it; at the end or before any other
    // byte it counts as one.
    if (pos + 1 < sjis.size() && IsLeadByte(static_cast<unsigned char>(sjis[pos])) &&
        IsTrailByte(static_cast<unsigned char>(sjis[pos + 1])))
        return 2;
    return 1;
}

std::size_t ByteWidth(std::string_view utf8)
{
    return FromUtf8(utf8).size();
}

std::string CutBytes(std::string_view utf8, std::size_t maxBytes)
{
    const std::string sjis = FromUtf8(utf8);
    std::size_t end = 0;
    while (end < sjis.size()) {
        const std::size_t len = CharLength(sjis, end);
        // With maxBytes 3 and "A", a two-byte character, "B": end goes 0, 1, 3, then 3+1 > 3
        // stops, keeping 3 bytes.
        if (end + len > maxBytes)
            break;
        end += len;
    }
    return ToUtf8(std::string_view(sjis).substr(0, end));
}

}  // namespace cp932
