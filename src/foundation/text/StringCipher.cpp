/*
 * Implements StringCipher with OpenSSL. Encode lays out the format byte, a random nonce, the
 * AES-256-GCM body and the tag in one buffer, then turns it into unpadded base64url. Decode trims
 * and strictly parses that text, checks the format byte and verifies the tag before releasing any
 * plain text. Both take the key from ProgramKey and report failure as an Outcome reason instead of
 * throwing. StringCipher clears both caller buffers, picks the direction by mode and copies either
 * the text or the reason, zero-terminated.
 */
#include "foundation/text/StringCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr unsigned char FormatByte = 0x01;
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;
// 29 bytes in all, so a 162-byte text becomes a 191-byte blob.
constexpr std::size_t Overhead = 1 + NonceSize + TagSize;
constexpr std::size_t MaxCodedChars = StringCipherBufferSize - 1;  // room for the zero byte

constexpr std::size_t Base64UrlLength(std::size_t bytes)
{
    // Unpadded length, the ceiling of 4n / 3: 1 byte gives 2 characters, 2 give 3, 3 give 4.
    return (bytes * 4 + 2) / 3;
}
// 191 bytes need (764 + 2) / 3 = 255 characters, which fits. One more plain byte makes 192 bytes
// and 256 characters, so 162 is exactly the largest text.
static_assert(Base64UrlLength(StringCipherMaxPlainBytes + Overhead) <= MaxCodedChars);
static_assert(Base64UrlLength(StringCipherMaxPlainBytes + 1 + Overhead) > MaxCodedChars);

// The program key: SHA-256 of a fixed phrase, so the key is the same on every
// installation and no 32-byte block of key material stands in the binary.
// Null should the digest ever fail; every call then fails rather than run
// under some other key.
const unsigned char* ProgramKey()
{
    // A static local is initialised once, on first use, so the digest runs at most once per
    // process and every later call reuses its outcome.
    static const std::optional<std::array<unsigned char, 32>> key = [] {
        static constexpr std::string_view Phrase = "LEDRIX settings string cipher, format 1";
        std::array<unsigned char, 32> digest{};
        unsigned int size = 0;
        if (EVP_Digest(Phrase.data(), Phrase.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
            size != digest.size())
            return std::optional<std::array<unsigned char, 32>>{};
        return std::optional<std::array<unsigned char, 32>>{digest};
    }();
    return key ? key->data() : nullptr;
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

constexpr std::string_view Base64UrlChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string ToBase64Url(const Bytes& data)
{
    std::string text;
    text.reserve(Base64UrlLength(data.size()));
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes give 24 bits, read as four 6-bit indices from the top.
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text += Base64UrlChars[(v >> shift) & 0x3F];
    }
    const std::size_t rest = data.size() - i;
    // A one-byte tail gives two characters whose last 4 bits are zero. A two-byte tail gives three
    // characters ending in 2 zero bits, which is exactly what FromBase64Url demands back.
    if (rest == 1) {
        const std::uint32_t v = data[i] << 16;
        text += Base64UrlChars[(v >> 18) & 0x3F];
        text += Base64UrlChars[(v >> 12) & 0x3F];
    } else if (rest == 2) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        text += Base64UrlChars[(v >> 18) & 0x3F];
        text += Base64UrlChars[(v >> 12) & 0x3F];
        text += Base64UrlChars[(v >> 6) & 0x3F];
    }
    return text;
}

// Strict: only base64url characters, no padding, and the unused low bits of
// the last character zero, so each byte sequence has exactly one text.
std::optional<Bytes> FromBase64Url(std::string_view text)
{
    // One leftover character carries only 6 bits, less than a byte, so no byte sequence encodes to
    // such a length.
    if (text.size() % 4 == 1)
        return std::nullopt;
    Bytes data;
    data.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (const char c : text) {
        const std::size_t v = Base64UrlChars.find(c);
        if (v == std::string_view::npos)
            return std::nullopt;
        // Shifting may push old high bits out of acc; only the low bits not yet emitted matter.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            data.push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
        }
    }
    // bits ends at 0, 2 or 4, and those leftover bits must be zero. "AQ" gives the single byte
    // 0x01, while "AR" is refused.
    if ((acc & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return data;
}

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Outcome of one direction: the output text, or the reason it failed.
struct Outcome {
    std::string text;
    const char* error = nullptr;
};

Outcome Fail(const char* reason)
{
    return Outcome{{}, reason};
}

Outcome Encode(std::string_view plain)
{
    // A zero byte would end the result early, because the caller reads the buffer up to its first
    // zero.
    if (plain.find('\0') != std::string_view::npos)
        return Fail("text contains a zero byte");
    if (plain.size() > StringCipherMaxPlainBytes)
        return Fail("text too long");

    Bytes blob(Overhead + plain.size());
    blob[0] = FormatByte;
    unsigned char* nonce = blob.data() + 1;
    unsigned char* body = nonce + NonceSize;
    unsigned char* tag = body + plain.size();
    // The nonce is drawn straight into the blob, so the bytes used to encrypt are exactly the ones
    // written out.
    if (RAND_bytes(nonce, static_cast<int>(NonceSize)) != 1)
        return Fail("no random nonce");

    const unsigned char* key = ProgramKey();
    const CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The one-byte update with a null output feeds the format byte in as authenticated data, so
    // altering it breaks the tag.
    if (key == nullptr || !ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, blob.data(), 1) != 1)
        return Fail("cipher failure");
    // An empty text skips this update; its blob is format byte, nonce and tag only, 29 bytes or 39
    // characters.
    if (!plain.empty() && EVP_EncryptUpdate(ctx.get(), body, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                                            static_cast<int>(plain.size())) != 1)
        return Fail("cipher failure");
    // The final call writes nothing for GCM; the tag is then read directly into its place behind
    // the body.
    if (EVP_EncryptFinal_ex(ctx.get(), body + plain.size(), &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize), tag) != 1)
        return Fail("cipher failure");
    return Outcome{ToBase64Url(blob), nullptr};
}

Outcome Decode(std::string_view coded)
{
    coded = TrimBlanks(coded);
    // Checked before parsing, so an overlong text is never decoded at all; Encode output never
    // exceeds 255 characters.
    if (coded.size() > MaxCodedChars)
        return Fail("not a coded text");
    const std::optional<Bytes> blob = FromBase64Url(coded);
    // Fewer than 29 bytes cannot hold format byte, nonce and tag.
    if (!blob || blob->size() < Overhead || (*blob)[0] != FormatByte)
        return Fail("not a coded text");

    const unsigned char* nonce = blob->data() + 1;
    const unsigned char* body = nonce + NonceSize;
    const std::size_t bodySize = blob->size() - Overhead;
    std::array<unsigned char, TagSize> tag{};
    // The tag is copied out because the blob is const while the set-tag control takes a writable
    // pointer.
    std::copy_n(body + bodySize, TagSize, tag.begin());

    Bytes plain(bodySize + 1);  // + 1: a final call may write nothing, but never pass a null buffer
    const unsigned char* key = ProgramKey();
    const CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    if (key == nullptr || !ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, blob->data(), 1) != 1)
        return Fail("cipher failure");
    if (bodySize > 0 && EVP_DecryptUpdate(ctx.get(), plain.data(), &len, body, static_cast<int>(bodySize)) != 1)
        return Fail("cipher failure");
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), tag.data()) != 1)
        return Fail("cipher failure");
    // Final compares the tag. Any change to format byte, nonce, body or tag fails here, and the
    // decrypted bytes are dropped unread.
    if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + bodySize, &len) != 1)
        return Fail("coded text does not verify");

    std::string text(reinterpret_cast<const char*>(plain.data()), bodySize);
    // Only a text coded under our key gets here, and encoding refuses zero
    // bytes; still the result must read back whole up to its first zero.
    if (text.find('\0') != std::string::npos)
        return Fail("text contains a zero byte");
    return Outcome{std::move(text), nullptr};
}

// Copies a text and its zero byte into a buffer, cutting at the buffer's
// last byte (only a reason text could ever need that).
void Put(std::span<char, StringCipherBufferSize> buffer, std::string_view text)
{
    // The last byte is kept for the zero, so at most 255 characters are copied.
    const std::size_t n = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.data(), n, buffer.data());
    buffer[n] = '\0';
}

}  // namespace

int StringCipher(std::string_view text, std::string_view mode, std::span<char, StringCipherBufferSize> result,
                 std::span<char, StringCipherBufferSize> detail)
{
    // Cleared first so every failure leaves the result all zero and a success leaves zeros behind
    // the text.
    std::fill(result.begin(), result.end(), '\0');
    std::fill(detail.begin(), detail.end(), '\0');

    Outcome outcome;
    if (mode == StringCipherEncodeMode)
        outcome = Encode(text);
    else if (mode == StringCipherDecodeMode)
        outcome = Decode(text);
    else
        outcome = Fail("unknown mode");

    // The length check holds the 255-character limit whatever an outcome carries; such a case is
    // reported as a cipher failure.
    if (outcome.error != nullptr || outcome.text.size() > MaxCodedChars) {
        Put(detail, outcome.error != nullptr ? outcome.error : "cipher failure");
        return 0;
    }
    Put(result, outcome.text);
    return 1;
}
