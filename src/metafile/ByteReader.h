#pragma once
// Little-endian reads from a metafile's bytes, every one checked against the
// end: a record that claims more than it holds raises MetafileError instead
// of reading past the buffer.

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace metafile {

class MetafileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteReader final {
public:
    explicit ByteReader(std::string_view bytes, std::size_t pos = 0) : bytes_(bytes), pos_(pos) {}

    std::size_t Pos() const { return pos_; }
    std::size_t Left() const { return pos_ <= bytes_.size() ? bytes_.size() - pos_ : 0; }
    void Seek(std::size_t pos)
    {
        if (pos > bytes_.size())
            throw MetafileError("offset past the end of the record");
        pos_ = pos;
    }
    void Skip(std::size_t n) { Need(n); }

    std::uint8_t U8() { return static_cast<std::uint8_t>(bytes_[Need(1)]); }
    std::uint16_t U16()
    {
        const std::size_t at = Need(2);
        return static_cast<std::uint16_t>(Byte(at) | Byte(at + 1) << 8);
    }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32()
    {
        const std::size_t at = Need(4);
        return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 | static_cast<std::uint32_t>(Byte(at + 3)) << 24;
    }
    std::int32_t S32() { return static_cast<std::int32_t>(U32()); }
    float F32()
    {
        const std::uint32_t bits = U32();
        float f;
        static_assert(sizeof f == sizeof bits);
        __builtin_memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string_view Bytes(std::size_t n)
    {
        const std::size_t at = Need(n);
        return bytes_.substr(at, n);
    }

private:
    std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    // The position of n bytes that must be there; the reader moves past them.
    std::size_t Need(std::size_t n)
    {
        if (n > Left())
            throw MetafileError("record shorter than its fields");
        const std::size_t at = pos_;
        pos_ += n;
        return at;
    }

    std::string_view bytes_;
    std::size_t pos_;
};

}  // namespace metafile
