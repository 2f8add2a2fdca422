/*
 * Enciphers and deciphers whole files with OpenSSL's AES-256-GCM, streaming them in 64 KiB pieces.
 * OpenSource opens and sizes the source. StartCipher derives the key from the salt in the header
 * and feeds the header in as authenticated data. Stream runs the cipher into a PendingFile, and
 * then the tag is written or checked before Commit. Every failed step throws a CipherFailure
 * through Require, and one catch in each public function turns it into false, so Commit is reached
 * only when every step passed.
 */
#include "comm/archive/FileCipher.h"

#include "comm/archive/PendingFile.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace comm {
namespace {

constexpr char kMark[] = "LDXWEN1\n";
constexpr std::size_t kMarkSize = 8;
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// The header is 8 + 16 + 12 = 36 bytes and the 16-byte tag follows the enciphered bytes, so even
// an empty source makes a 52-byte file.
constexpr std::size_t kHeaderSize = kMarkSize + kSaltSize + kNonceSize;
constexpr int kIterations = 100000;
constexpr std::size_t kChunk = std::size_t{1} << 16;

struct CipherFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Turns each failed check into an exception, so each public function reads as a straight line of
// steps under one catch.
void Require(bool ok, const char* what)
{
    if (!ok)
        throw CipherFailure(what);
}

std::array<unsigned char, 32> DeriveKey(const std::string& passphrase, const unsigned char* salt)
{
    std::array<unsigned char, 32> key{};
    // The salt sits right after the mark in the header, and the 32-byte result is the AES-256 key.
    // A new salt per file gives a new key for the same passphrase.
    Require(PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()), salt, kSaltSize, kIterations,
                              EVP_sha256(), static_cast<int>(key.size()), key.data()) == 1,
            "key derivation");
    return key;
}

// Runs the cipher over count bytes of the source into the target.
void Stream(EVP_CIPHER_CTX* context, std::FILE* in, std::uint64_t count, PendingFile& out, const std::string& target)
{
    std::vector<unsigned char> plain(kChunk);
    // The 16 spare bytes cover the room EVP_CipherUpdate may need beyond the input length.
    std::vector<unsigned char> coded(kChunk + 16);
    while (count > 0) {
        // The piece is the smaller of what is left and 65536. For example, 100000 bytes go as
        // 65536 and then 34464.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, kChunk));
        const std::size_t n = std::fread(plain.data(), 1, want, in);
        // The count comes from fstat, not from the end of the file, so a short read fails instead
        // of quietly ending the loop.
        Require(n == want, "read");
        int produced = 0;
        Require(EVP_CipherUpdate(context, coded.data(), &produced, plain.data(), static_cast<int>(n)) == 1, "cipher");
        WriteAll(out.Stream(), coded.data(), static_cast<std::size_t>(produced), target);
        count -= n;
    }
}

std::unique_ptr<EVP_CIPHER_CTX, ContextFree> StartCipher(const std::string& passphrase, const unsigned char* header,
                                                         bool encipher)
{
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    Require(context != nullptr, "context");
    const auto key = DeriveKey(passphrase, header + kMarkSize);
    // The nonce follows the salt in the header. The last argument picks enciphering (1) or
    // deciphering (0).
    Require(EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), header + kMarkSize + kSaltSize,
                              encipher ? 1 : 0) == 1,
            "cipher init");
    int ignored = 0;
    // With a null output, EVP_CipherUpdate takes the mark, salt and nonce as additional
    // authenticated data, so the tag covers them and a changed header fails the final check.
    Require(EVP_CipherUpdate(context.get(), nullptr, &ignored, header, static_cast<int>(kHeaderSize)) == 1, "header");
    return context;
}

std::unique_ptr<std::FILE, FileClose> OpenSource(const std::string& source, std::uint64_t& size)
{
    std::unique_ptr<std::FILE, FileClose> in(std::fopen(source.c_str(), "rb"));
    Require(in != nullptr, "open");
    struct stat info {};
    // Only regular files pass, because the size from fstat decides how many bytes are streamed.
    Require(::fstat(::fileno(in.get()), &info) == 0 && S_ISREG(info.st_mode), "not a file");
    size = static_cast<std::uint64_t>(info.st_size);
    return in;
}

}  // namespace

bool EncryptFile(const std::string& source, const std::string& target, const std::string& passphrase)
{
    try {
        std::uint64_t size = 0;
        const auto in = OpenSource(source, size);
        std::array<unsigned char, kHeaderSize> header{};
        std::memcpy(header.data(), kMark, kMarkSize);
        // A fresh random salt and nonce for each file, drawn as one 28-byte run right after the
        // mark.
        Require(RAND_bytes(header.data() + kMarkSize, kSaltSize + kNonceSize) == 1, "random");
        const auto context = StartCipher(passphrase, header.data(), true);
        PendingFile out(target);
        WriteAll(out.Stream(), header.data(), header.size(), target);
        Stream(context.get(), in.get(), size, out, target);
        int produced = 0;
        unsigned char rest[16];
        // GCM yields no bytes here, so rest is never written out. The call completes the tag,
        // which can only be read after it.
        Require(EVP_CipherFinal_ex(context.get(), rest, &produced) == 1, "final");
        std::array<unsigned char, kTagSize> tag{};
        Require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1, "tag");
        WriteAll(out.Stream(), tag.data(), tag.size(), target);
        out.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool DecryptFile(const std::string& source, const std::string& target, const std::string& passphrase)
{
    try {
        std::uint64_t size = 0;
        const auto in = OpenSource(source, size);
        // The file must hold at least the header and the tag, 52 bytes.
        Require(size >= kHeaderSize + kTagSize, "too short");
        std::array<unsigned char, kHeaderSize> header{};
        Require(std::fread(header.data(), 1, header.size(), in.get()) == header.size(), "read");
        Require(std::memcmp(header.data(), kMark, kMarkSize) == 0, "not an enciphered file");
        const auto context = StartCipher(passphrase, header.data(), false);
        PendingFile out(target);
        // The enciphered length is the file size less the header and the tag. For example, a
        // 1052-byte file holds 1000 enciphered bytes and the tag follows them.
        Stream(context.get(), in.get(), size - kHeaderSize - kTagSize, out, target);
        std::array<unsigned char, kTagSize> tag{};
        Require(std::fread(tag.data(), 1, tag.size(), in.get()) == tag.size(), "read");
        // The expected tag must be set before the final call, because that call compares against
        // it.
        Require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1, "tag");
        int produced = 0;
        unsigned char rest[16];
        // Only a right passphrase over undamaged bytes passes here; before
        // it the bytes written are in the temporary file alone.
        Require(EVP_CipherFinal_ex(context.get(), rest, &produced) == 1, "authentication");
        out.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace comm
