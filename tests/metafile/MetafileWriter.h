/*
 * Encodes test pictures as little-endian bytes. U16 and U32 write unsigned values low byte first,
 * S16 and S32 write signed values in two's complement, and Words and Longs join lists of them.
 * WmfWriter and EmfWriter each gather records into a buffer. Bytes adds the header, whose size and
 * count fields depend on everything recorded so far, and then the end-of-file record. Because of
 * that, all Record calls must come before Bytes.
 */
#pragma once
// Writes small WMF and EMF pictures record by record for the player's tests:
// each record from its published layout, nothing taken from another file.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace metafile::testing {

inline std::string U16(std::uint16_t v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
inline std::string S16(int v)
{
    // Goes through int16_t so a negative value keeps its two's complement bits: -200 becomes
    // 0xFF38, written as 38 FF.
    return U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
}
inline std::string U32(std::uint32_t v)
{
    return U16(static_cast<std::uint16_t>(v & 0xFFFF)) + U16(static_cast<std::uint16_t>(v >> 16));
}
inline std::string S32(int v)
{
    return U32(static_cast<std::uint32_t>(v));
}
inline std::string Words(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += S16(v);
    return out;
}
inline std::string Longs(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += S32(v);
    return out;
}

// A packed 24-bit DIB of one colour (COLORREF order: red low).
inline std::string SolidDib(int width, int height, std::uint32_t colour)
{
    std::string out =
        U32(40) + S32(width) + S32(height) + U16(1) + U16(24) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0);
    // Each row is padded to a multiple of 4 bytes: a width of 2 takes 6 bytes and pads to 8.
    const int stride = (width * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += std::string{static_cast<char>((colour >> 16) & 0xFF), static_cast<char>((colour >> 8) & 0xFF),
                               static_cast<char>(colour & 0xFF)};
        row.resize(static_cast<std::size_t>(stride), '\0');
        out += row;
    }
    return out;
}

class WmfWriter {
public:
    // The placeable header: the picture's box in logical units.
    WmfWriter& Placeable(int left, int top, int right, int bottom, int inch)
    {
        // The key, a zero handle, the box, the units per inch and a zero reserved field make ten
        // 16-bit words, 20 bytes.
        placeable_ = U32(0x9AC6CDD7) + U16(0) + Words({left, top, right, bottom}) +
                     U16(static_cast<std::uint16_t>(inch)) + U32(0);
        std::uint16_t sum = 0;
        // The checksum is the XOR of those ten words, appended as the eleventh.
        for (std::size_t i = 0; i < placeable_.size(); i += 2)
            sum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(placeable_[i]) |
                                              static_cast<unsigned char>(placeable_[i + 1]) << 8);
        placeable_ += U16(sum);
        return *this;
    }
    // One record: its function and its parameters as the record stores them.
    WmfWriter& Record(std::uint16_t function, const std::string& params)
    {
        std::string p = params;
        if (p.size() % 2)
            p += '\0';
        // The size is counted in 16-bit words and includes the 3-word header (a 4-byte size and a
        // 2-byte function). Parameters of 4 bytes give a size of 5.
        records_ += U32(static_cast<std::uint32_t>(3 + p.size() / 2)) + U16(function) + p;
        return *this;
    }
    std::string Bytes() const
    {
        // The closing record is the bare 3-word header with function 0.
        const std::string body = records_ + U32(3) + U16(0);
        // The header counts 9 words plus the body, leaving out the placeable header. It declares
        // 16 objects and gives 0 as the largest record.
        const std::string header = U16(1) + U16(9) + U16(0x0300) +
                                   U32(static_cast<std::uint32_t>(9 + body.size() / 2)) + U16(16) + U32(0) + U16(0);
        // placeable_ stays empty unless Placeable was called, so the picture then starts with the
        // plain header.
        return placeable_ + header + body;
    }

private:
    std::string placeable_;
    std::string records_;
};

class EmfWriter {
public:
    // A picture of the given size in device pixels at 10 pixels a millimetre.
    EmfWriter(int width, int height) : width_(width), height_(height) {}
    EmfWriter& Record(std::uint32_t type, const std::string& payload)
    {
        std::string p = payload;
        // Payloads are padded with zeros to a multiple of 4. The record size counts the 8 bytes of
        // type and size as well.
        p.resize((p.size() + 3) / 4 * 4, '\0');
        records_ += U32(type) + U32(static_cast<std::uint32_t>(8 + p.size())) + p;
        ++count_;
        return *this;
    }
    std::string Bytes() const
    {
        // The end-of-file record has type 14, is 20 bytes long, has no palette entries, and its
        // last field repeats the record size.
        const std::string eof = U32(14) + U32(20) + U32(0) + U32(16) + U32(20);
        // The bounds are inclusive device pixels. The frame is in hundredths of a millimetre, 10
        // per pixel, so a width of 1000 gives a frame of 0 to 9999.
        std::string header = U32(1) + U32(88) + Longs({0, 0, width_ - 1, height_ - 1}) +
                             Longs({0, 0, width_ * 10 - 1, height_ * 10 - 1}) + U32(0x464D4520) + U32(0x10000);
        const std::size_t total = 88 + records_.size() + eof.size();
        // The record count adds the header and end-of-file records to the ones written. The device
        // size follows in pixels, then in millimetres as width / 10.
        header += U32(static_cast<std::uint32_t>(total)) + U32(static_cast<std::uint32_t>(count_ + 2)) + U16(16) +
                  U16(0) + U32(0) + U32(0) + U32(0) + Longs({width_, height_, width_ / 10, height_ / 10});
        return header + records_ + eof;
    }

private:
    int width_, height_;
    std::string records_;
    int count_ = 0;
};

}  // namespace metafile::testing
